// ActivationPayload: the JSON object an activation recommendation proposes
// to apply. Activation data carries references and fingerprints, never
// secrets, so a payload with a secret-looking key at any depth is invalid:
// every such key is reported, at its own path, with
// "activation_payload_must_not_contain_secret_keys".
//
// The scan walks the payload with an explicit stack (no recursion, so no
// nesting can overflow the call stack) and refuses payloads nested deeper
// than MAX_ACTIVATION_PAYLOAD_DEPTH: each reported path is as long as its
// depth, so an unbounded chain of secret-looking keys would cost memory in
// the square of its length. It never throws; a bad payload only yields
// validation issues. The scan reads the cleaned copy of the payload, which
// keeps every key (`__proto__`, `constructor` and `prototype` included, as
// own members), so nothing can be hidden under a name the copy would drop.
import * as v from 'valibot';
import { JsonObject } from './primitives';

/** A key that looks like it names a secret: matched anywhere in the key, any letter case. */
export const secretKeyPattern =
  /(secret|api[_-]?key|token|password|jwt|access[_-]?key|service[_-]?role)/i;

/** Containers nested deeper than this (the payload itself is depth 0) are refused. */
export const MAX_ACTIVATION_PAYLOAD_DEPTH = 64;

const SECRET_KEY_MESSAGE = 'activation_payload_must_not_contain_secret_keys';
const TOO_DEEP_MESSAGE = 'activation_payload_too_deep';

type Path = [v.IssuePathItem, ...v.IssuePathItem[]];

// The path of a node as a chain to its parent, so that walking costs one
// link per node and a full path is only built for a reported problem.
interface PathLink {
  readonly item: v.IssuePathItem;
  readonly parent: PathLink | null;
}

interface Frame {
  readonly value: unknown;
  readonly link: PathLink | null;
  readonly depth: number;
  /** The key under which this value sits looks like a secret. */
  readonly secretKey: boolean;
}

interface Problem {
  readonly path: Path;
  readonly message: string;
}

function pathOf(link: PathLink): Path {
  const items: v.IssuePathItem[] = [];
  for (let at: PathLink | null = link; at; at = at.parent) items.push(at.item);
  return items.reverse() as Path;
}

/**
 * Every secret-looking key of `payload`, depth-first in key order (a
 * matching key is reported before anything found beneath it), and a single
 * problem where the payload first goes deeper than allowed.
 */
function findSecretKeys(payload: Record<string, unknown>): Problem[] {
  const problems: Problem[] = [];
  const stack: Frame[] = [{ value: payload, link: null, depth: 0, secretKey: false }];
  let tooDeepReported = false;
  while (stack.length > 0) {
    const { value, link, depth, secretKey } = stack.pop()!;
    if (secretKey && link) {
      problems.push({ path: pathOf(link), message: SECRET_KEY_MESSAGE });
    }
    if (typeof value !== 'object' || value === null) continue;
    if (depth > MAX_ACTIVATION_PAYLOAD_DEPTH) {
      if (!tooDeepReported && link) {
        problems.push({ path: pathOf(link), message: TOO_DEEP_MESSAGE });
        tooDeepReported = true;
      }
      continue;
    }
    // Children are pushed last-first so that they are visited first-first.
    if (Array.isArray(value)) {
      for (let index = value.length - 1; index >= 0; index -= 1) {
        const child: unknown = value[index];
        const item: v.ArrayPathItem = {
          type: 'array',
          origin: 'value',
          input: value,
          key: index,
          value: child,
        };
        stack.push({
          value: child,
          link: { item, parent: link },
          depth: depth + 1,
          secretKey: false,
        });
      }
    } else {
      const record = value as Record<string, unknown>;
      const keys = Object.keys(record);
      for (let index = keys.length - 1; index >= 0; index -= 1) {
        const key = keys[index]!;
        const child = record[key];
        const item: v.ObjectPathItem = {
          type: 'object',
          origin: 'value',
          input: record,
          key,
          value: child,
        };
        stack.push({
          value: child,
          link: { item, parent: link },
          depth: depth + 1,
          secretKey: secretKeyPattern.test(key),
        });
      }
    }
  }
  return problems;
}

export const ActivationPayload = v.pipe(
  JsonObject,
  v.rawCheck(({ dataset, addIssue }) => {
    if (!dataset.typed) return;
    for (const problem of findSecretKeys(dataset.value)) {
      // The offending key as the received value, not the whole payload.
      addIssue({ message: problem.message, path: problem.path, input: problem.path.at(-1)!.key });
    }
  }),
);
export type ActivationPayload = v.InferOutput<typeof ActivationPayload>;
