// The application's version has one source: project() in host/CMakeLists.txt.
// The page's build (vite.config.ts) and the tests that mean "the version this
// build runs" read it from there with this parser, so a release bump is one
// edit and the page can never offer the version it already runs.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const HOST_CMAKE_LISTS = fileURLToPath(
  new URL('../../host/CMakeLists.txt', import.meta.url),
);

/**
 * The VERSION argument of the first project() call in CMake source text.
 * Comments are skipped (a `# project(x VERSION 9.9)` line is not the project),
 * and only project()'s own arguments count: cmake_minimum_required's VERSION
 * is not the application's. Throws when there is no such version.
 */
export function projectVersion(cmakeSource: string): string {
  const code = cmakeSource.replace(/#.*$/gm, '');
  const call = /(?:^|[^\w])project\s*\(([^)]*)\)/i.exec(code);
  if (!call) throw new Error('no project() call in the host CMakeLists');
  const version = /(?:^|\s)VERSION\s+(\d+(?:\.\d+){0,3})(?=\s|$)/.exec(call[1]!);
  if (!version) throw new Error('project() in the host CMakeLists states no VERSION');
  return version[1]!;
}

/** The application's version as host/CMakeLists.txt states it; throws when it cannot. */
export function appVersion(cmakeListsPath: string = HOST_CMAKE_LISTS): string {
  let source: string;
  try {
    source = readFileSync(cmakeListsPath, 'utf8');
  } catch (error) {
    throw new Error(`cannot read ${cmakeListsPath} for the application's version`, {
      cause: error,
    });
  }
  try {
    return projectVersion(source);
  } catch (error) {
    throw new Error(`${cmakeListsPath}: ${(error as Error).message}`, { cause: error });
  }
}
