// @vitest-environment node
import { describe, expect, it } from 'vitest';
import viteConfig from '../vite.config';
import { appVersion, projectVersion } from './app-version';

describe('projectVersion', () => {
  it.each([
    [
      'the host file as written',
      'cmake_minimum_required(VERSION 3.25)\nproject(app VERSION 4.5.6 LANGUAGES CXX)\n',
      '4.5.6',
    ],
    [
      'a call over several lines',
      'project(\n  app\n  VERSION 10.0.1\n  LANGUAGES CXX\n)\n',
      '10.0.1',
    ],
    [
      'upper-case command, four components',
      'PROJECT(app LANGUAGES CXX VERSION 1.2.3.4)',
      '1.2.3.4',
    ],
    [
      'a commented-out call before the real one',
      '# project(old VERSION 9.9.9)\nproject(app VERSION 0.4.0)',
      '0.4.0',
    ],
    [
      'a variable mentioning project before it',
      'set(my_project(x) 1)\nproject(app VERSION 2.0.0)',
      '2.0.0',
    ],
  ])('reads %s', (_case, source, expected) => {
    expect(projectVersion(source)).toBe(expected);
  });

  it.each([
    ['no project() at all', 'cmake_minimum_required(VERSION 3.25)\n'],
    [
      'project() without VERSION (the minimum version is not it)',
      'cmake_minimum_required(VERSION 3.25)\nproject(app LANGUAGES CXX)',
    ],
    ['only a commented-out project()', '# project(app VERSION 1.0.0)\n'],
    ['a VERSION keyword without a number', 'project(app VERSION LANGUAGES CXX)'],
  ])('fails loudly on %s', (_case, source) => {
    expect(() => projectVersion(source)).toThrow(/project\(\)/);
  });
});

describe('the page build', () => {
  it("exposes the host's project() version to the page", () => {
    const version = appVersion();
    expect(version).toMatch(/^\d+\.\d+\.\d+$/);
    expect(viteConfig.define?.__TAVIMEK_VERSION__).toBe(JSON.stringify(version));
  });

  it('fails with the path it could not read', () => {
    expect(() => appVersion('/nonexistent/CMakeLists.txt')).toThrow('/nonexistent/CMakeLists.txt');
  });
});
