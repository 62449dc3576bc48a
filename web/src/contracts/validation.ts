// Validating a value against a contract.
//
// `validate(schema, value)` returns the clean record (declared defaults
// filled, undeclared keys dropped, or rejected by strict records) or throws a
// `ContractValidationError` that lists every problem with its path. It never
// throws anything else, whatever JSON value it is given. `check` answers the
// same as an Outcome, for callers that answer one themselves: the builders
// of the sample day validate at start-up, where a broken record stops the
// page with its list of problems; everything later checks.
import * as v from 'valibot';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';

/** The code of a value that breaks its contract. */
export const CONTRACT_INVALID = 'contract_invalid';

export interface ContractIssue {
  /** Dotted path of the offending key ("messages.1.content"); "" for the value itself. */
  readonly path: string;
  readonly message: string;
}

export class ContractValidationError extends Error {
  readonly issues: readonly ContractIssue[];

  constructor(contract: string, issues: readonly ContractIssue[]) {
    super(
      `${contract} is invalid: ` +
        issues.map((i) => (i.path ? `at ${i.path}: ${i.message}` : i.message)).join('; '),
    );
    this.name = 'ContractValidationError';
    this.issues = issues;
  }
}

// Any schema, synchronous: every contract here is.
export type Contract = v.GenericSchema<unknown, unknown>;

function issuePath(issue: v.BaseIssue<unknown>): string {
  return (issue.path ?? []).map((item) => String(item.key)).join('.');
}

export function issuesOf(issues: readonly v.BaseIssue<unknown>[]): ContractIssue[] {
  return issues.map((issue) => ({ path: issuePath(issue), message: issue.message }));
}

/** Checks `value` against `schema`; returns the clean record or throws ContractValidationError. */
export function validate<const S extends Contract>(
  schema: S,
  value: unknown,
  contract = 'value',
): v.InferOutput<S> {
  let result: v.SafeParseResult<S>;
  try {
    result = v.safeParse(schema, value);
  } catch (error) {
    // A value too deeply nested for the stack, or a getter that throws,
    // still fails as a validation error.
    throw new ContractValidationError(contract, [{ path: '', message: String(error) }]);
  }
  if (result.success) return result.output;
  throw new ContractValidationError(contract, issuesOf(result.issues));
}

/**
 * Checks `value` against `schema`: the clean record, or a failure
 * `contract_invalid` whose detail lists every problem with its path.
 */
export function check<const S extends Contract>(
  schema: S,
  value: unknown,
  contract = 'value',
): Outcome<v.InferOutput<S>> {
  try {
    return success(validate(schema, value, contract));
  } catch (error) {
    return failure(CONTRACT_INVALID, error instanceof Error ? error.message : String(error));
  }
}
