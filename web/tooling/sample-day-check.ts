// Stops the page's build when the sample day it ships breaks its contracts.
//
// sample-day.json is read by the page as it is, without validation (one
// JSON.parse at start; src/sample-day/shipped-day.ts), so it must be right
// before it ships. This plugin checks every record in it against its contract
// with the same table and Valibot schemas as the unit suite
// (src/sample-day/record-contracts.ts), at the start of every build and dev
// server, and fails with the record's name and place and each rule it breaks.
import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { sampleDayProblems } from '../src/sample-day/record-contracts';

/** Every problem of the sample day in the file at `path`; empty when it may ship. */
export function sampleDayFileProblems(path: string): string[] {
  let text: string;
  try {
    text = readFileSync(path, 'utf8');
  } catch (error) {
    return [`${path} cannot be read: ${String(error)}`];
  }
  let day: unknown;
  try {
    day = JSON.parse(text);
  } catch (error) {
    return [`${path} is not JSON: ${String(error)}`];
  }
  return sampleDayProblems(day).map((problem) => `${path}: ${problem}`);
}

export function sampleDayCheck(path: string): Plugin {
  return {
    name: 'tavimek:sample-day-check',
    buildStart() {
      this.addWatchFile(path);
      const problems = sampleDayFileProblems(path);
      if (problems.length > 0) {
        this.error(`the sample day breaks its contracts:\n${problems.join('\n')}`);
      }
    },
  };
}
