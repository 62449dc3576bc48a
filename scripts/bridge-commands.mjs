#!/usr/bin/env node
// Writes each side's readers of the commands' shapes in contract/commands.json:
//
//   node scripts/bridge-commands.mjs cpp <out.h>   the host's argument readers,
//                                                  answer and event writers
//   node scripts/bridge-commands.mjs ts [<out.ts>] the page's types and checks
//                                                  (to stdout without a path;
//                                                  needs web/node_modules)
//
// The host's build runs the first (host/cmake/BridgeContract.cmake); the
// second's output is committed as web/src/bridge/commands.generated.ts,
// which a page test holds to this script's output. Both read the command
// names and error code groups from contract/bridge.json. A file is written
// only when its text changes, so that the host's build does not recompile
// for nothing. The host's half uses nothing but Node itself.
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const CONTRACT_DIR = join(dirname(fileURLToPath(import.meta.url)), '..', 'contract');
const TYPES = new Set(['string', 'number', 'integer', 'boolean', 'object', 'array', 'null']);

const pascal = (name) => name.charAt(0).toUpperCase() + name.slice(1);
const snake = (name) => name.replace(/([A-Z])/g, '_$1').toLowerCase().replace(/^_/, '');
const cppString = (text) => JSON.stringify(text);

// --- the contract, checked --------------------------------------------------

export function loadContract(dir = CONTRACT_DIR) {
  const bridge = JSON.parse(readFileSync(join(dir, 'bridge.json'), 'utf8'));
  const shapes = JSON.parse(readFileSync(join(dir, 'commands.json'), 'utf8'));
  return { bridge, shapes };
}

// A field with its `$ref` resolved and its type as {base, nullable}; throws
// on anything this generator does not know, naming where.
function resolve(field, shapes, where) {
  if (field === null || typeof field !== 'object') throw new Error(`${where}: not a field`);
  let resolved = field;
  if (field.$ref !== undefined) {
    const shared = shapes.fields?.[field.$ref];
    if (!shared) throw new Error(`${where}: no shared field ${field.$ref}`);
    const { $ref: _ref, ...own } = field;
    resolved = { ...shared, ...own };
  }
  const types = Array.isArray(resolved.type) ? resolved.type : [resolved.type];
  const nonNull = types.filter((type) => type !== 'null');
  if (!types.every((type) => TYPES.has(type)) || nonNull.length > 1 || types.length === 0) {
    throw new Error(`${where}: type ${JSON.stringify(resolved.type)} is not a type or a type and null`);
  }
  const base = nonNull[0] ?? 'null';
  const out = { ...resolved, base, nullable: types.includes('null') && base !== 'null', ref: field.$ref };
  if (base === 'array' && resolved.items) out.items = resolve(resolved.items, shapes, `${where}[]`);
  if (base === 'object' && resolved.fields) {
    out.fields = Object.fromEntries(
      Object.entries(resolved.fields).map(([name, inner]) => [
        name,
        resolve(inner, shapes, `${where}.${name}`),
      ]),
    );
  }
  return out;
}

// Every command of commands.json, with its name from bridge.json: {key,
// name, args, answer, events, errors}.
export function commandsOf({ bridge, shapes }) {
  const names = { ...bridge.commands.own, ...bridge.commands.granted, ...bridge.commands.ungranted };
  return Object.entries(shapes.commands).map(([key, shape]) => {
    if (!(key in names)) throw new Error(`commands.json: ${key} is not a command of bridge.json`);
    for (const group of shape.errors ?? []) {
      if (typeof bridge[group] !== 'object') throw new Error(`${key}: no error group ${group}`);
    }
    if (shape.events !== undefined && !shapes.events?.[shape.events]) {
      throw new Error(`${key}: no events ${shape.events}`);
    }
    return {
      key,
      name: names[key],
      args: Object.entries(shape.args ?? {}).map(([arg, field]) => ({
        name: arg,
        field: resolve(field, shapes, `${key}.${arg}`),
      })),
      answer: resolve(shape.answer, shapes, `${key} answer`),
      events: shape.events,
      errors: shape.errors ?? [],
    };
  });
}

function eventsOf({ shapes }) {
  return Object.entries(shapes.events ?? {}).map(([group, variants]) => ({
    group,
    variants: Object.entries(variants).map(([tag, data]) => ({
      tag,
      data:
        data === null
          ? null
          : resolve({ type: 'object', fields: data }, shapes, `events.${group}.${tag}`),
    })),
  }));
}

// --- C++ ----------------------------------------------------------------------

// The C++ type of a field; nested objects with fields become structs, whose
// text is appended to `structs` (before their first use).
function cppType(field, structName, structs) {
  let type;
  switch (field.base) {
    case 'string':
      type = 'std::string';
      break;
    case 'boolean':
      type = 'bool';
      break;
    case 'integer':
      type = (field.minimum ?? -1) >= 0 ? 'std::uint64_t' : 'std::int64_t';
      break;
    case 'number':
      type = 'double';
      break;
    case 'object':
      if (field.fields) {
        structs.push(cppStruct(structName, field.fields, structs));
        type = structName;
      } else {
        type = 'nlohmann::json';
      }
      break;
    case 'array': {
      const item = field.items ? cppType(field.items, `${structName}Item`, structs) : 'nlohmann::json';
      type = field.length !== undefined ? `std::array<${item}, ${field.length}>` : `std::vector<${item}>`;
      break;
    }
    case 'null':
      type = 'std::nullptr_t';
      break;
  }
  return field.nullable || field.optional ? `std::optional<${type}>` : type;
}

function cppStruct(name, fields, structs) {
  const members = Object.entries(fields).map(
    ([field, shape]) => `  ${cppType(shape, name + pascal(field), structs)} ${snake(field)}{};`,
  );
  return `struct ${name} {\n${members.join('\n')}\n};\n`;
}

// An expression reading `json` (a const nlohmann::json&) as the field's
// type, without its nullability: an std::optional that is empty for a
// value of the wrong shape.
function cppRead(field, json, structName) {
  switch (field.base) {
    case 'string':
      return `detail::read_string(${json})`;
    case 'boolean':
      return `detail::read_boolean(${json})`;
    case 'integer':
      return (field.minimum ?? -1) >= 0
        ? `detail::read_whole(${json}, ${cppMax(field, 'UINT64_MAX')})`
        : `detail::read_integer(${json}, ${field.minimum ?? 'INT64_MIN'}, ${cppMax(field, 'INT64_MAX')})`;
    case 'number':
      return `detail::read_number(${json}, ${field.minimum ?? '-HUGE_VAL'}, ${field.maximum ?? 'HUGE_VAL'})`;
    case 'object':
      return field.fields
        ? `read_${snake(structName)}(${json})`
        : `detail::read_object(${json})`;
    case 'array': {
      const item = field.items ?? { base: 'object' };
      const itemStruct = `${structName}Item`;
      const reader = `[](const nlohmann::json& item) { return ${cppRead(item, 'item', itemStruct)}; }`;
      return field.length !== undefined
        ? `detail::read_tuple<${field.length}>(${json}, ${reader})`
        : `detail::read_list(${json}, ${reader})`;
    }
    case 'null':
      return `detail::read_null(${json})`;
  }
  throw new Error(`no reader for ${field.base}`);
}

function cppMax(field, fallback) {
  return field.maximum !== undefined ? `${field.maximum}u` : fallback;
}

// Readers of nested structs (answers' and events' structs are only written;
// argument structs are read).
function cppStructReaders(name, fields, out) {
  for (const [field, shape] of Object.entries(fields)) {
    if (shape.base === 'object' && shape.fields) cppStructReaders(name + pascal(field), shape.fields, out);
  }
  const lines = Object.entries(fields).map(([field, shape]) => {
    const member = snake(field);
    const read = cppRead(shape, '*value', name + pascal(field));
    if (shape.optional || shape.nullable) {
      return (
        `  if (const nlohmann::json* value = detail::member(json, ${cppString(field)})) {\n` +
        `    auto read = ${read};\n    if (!read) return std::nullopt;\n` +
        `    out.${member} = std::move(*read);\n  }`
      );
    }
    return (
      `  {\n    const nlohmann::json* value = detail::member(json, ${cppString(field)});\n` +
      `    if (value == nullptr) return std::nullopt;\n    auto read = ${read};\n` +
      `    if (!read) return std::nullopt;\n    out.${member} = std::move(*read);\n  }`
    );
  });
  out.push(
    `inline std::optional<${name}> read_${snake(name)}(const nlohmann::json& json) {\n` +
      `  if (!json.is_object()) return std::nullopt;\n  ${name} out;\n${lines.join('\n')}\n  return out;\n}\n`,
  );
}

// An expression writing `value` (of the field's C++ type) as JSON.
function cppWrite(field, value, structName) {
  if (field.nullable || field.optional) {
    const inner = cppWrite({ ...field, nullable: false, optional: false }, `(*${value})`, structName);
    return `(${value} ? nlohmann::json(${inner}) : nlohmann::json(nullptr))`;
  }
  switch (field.base) {
    case 'object':
      return field.fields ? `write_${snake(structName)}_object(${value})` : value;
    case 'array': {
      if (!field.items) return `nlohmann::json(${value})`;
      const item = cppWrite(field.items, 'item', `${structName}Item`);
      return `detail::write_list(${value}, [](const auto& item) { return nlohmann::json(${item}); })`;
    }
    case 'null':
      return 'nullptr';
    default:
      return value;
  }
}

function cppStructWriters(name, fields, out) {
  for (const [field, shape] of Object.entries(fields)) {
    if (shape.base === 'object' && shape.fields) cppStructWriters(name + pascal(field), shape.fields, out);
  }
  const members = Object.entries(fields).map(
    ([field, shape]) =>
      `      {${cppString(field)}, ${cppWrite(shape, `value.${snake(field)}`, name + pascal(field))}},`,
  );
  out.push(
    `[[nodiscard]] inline nlohmann::json write_${snake(name)}_object(const ${name}& value) {\n` +
      `  return nlohmann::json{\n${members.join('\n')}\n  };\n}\n`,
  );
}

const CPP_DETAIL = `namespace detail {

inline Error invalid(std::string detail) {
  return Error{std::string(errors::kInvalidArguments), std::move(detail)};
}

// A member that is present and not null, or nullptr.
inline const nlohmann::json* member(const nlohmann::json& json, std::string_view name) {
  const auto it = json.find(name);
  return it == json.end() || it->is_null() ? nullptr : &*it;
}

inline std::optional<std::string> read_string(const nlohmann::json& json) {
  if (!json.is_string()) return std::nullopt;
  return json.get<std::string>();
}

inline std::optional<bool> read_boolean(const nlohmann::json& json) {
  if (!json.is_boolean()) return std::nullopt;
  return json.get<bool>();
}

// Parsed text gives unsigned numbers, values built in code signed ones;
// a number with a fraction is not whole.
inline std::optional<std::uint64_t> read_whole(const nlohmann::json& json, std::uint64_t maximum) {
  std::optional<std::uint64_t> whole;
  if (json.is_number_unsigned()) {
    whole = json.get<std::uint64_t>();
  } else if (json.is_number_integer() && json.get<std::int64_t>() >= 0) {
    whole = static_cast<std::uint64_t>(json.get<std::int64_t>());
  }
  if (!whole || *whole > maximum) return std::nullopt;
  return whole;
}

inline std::optional<std::int64_t> read_integer(const nlohmann::json& json, std::int64_t minimum,
                                                std::int64_t maximum) {
  if (!json.is_number_integer()) return std::nullopt;
  if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  const auto value = json.get<std::int64_t>();
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

inline std::optional<double> read_number(const nlohmann::json& json, double minimum, double maximum) {
  if (!json.is_number()) return std::nullopt;
  const auto value = json.get<double>();
  if (!(value >= minimum && value <= maximum)) return std::nullopt;
  return value;
}

inline std::optional<nlohmann::json> read_object(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  return json;
}

inline std::optional<std::nullptr_t> read_null(const nlohmann::json& json) {
  if (!json.is_null()) return std::nullopt;
  return nullptr;
}

template <typename Read>
auto read_list(const nlohmann::json& json, Read read)
    -> std::optional<std::vector<typename decltype(read(json))::value_type>> {
  if (!json.is_array()) return std::nullopt;
  std::vector<typename decltype(read(json))::value_type> out;
  out.reserve(json.size());
  for (const nlohmann::json& item : json) {
    auto value = read(item);
    if (!value) return std::nullopt;
    out.push_back(std::move(*value));
  }
  return out;
}

template <std::size_t N, typename Read>
auto read_tuple(const nlohmann::json& json, Read read)
    -> std::optional<std::array<typename decltype(read(json))::value_type, N>> {
  if (!json.is_array() || json.size() != N) return std::nullopt;
  std::array<typename decltype(read(json))::value_type, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    auto value = read(json[i]);
    if (!value) return std::nullopt;
    out[i] = std::move(*value);
  }
  return out;
}

template <typename List, typename Write>
nlohmann::json write_list(const List& list, Write write) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : list) out.push_back(write(item));
  return out;
}

}  // namespace detail
`;

function cppArgsReader(command) {
  const name = `${pascal(command.key)}Args`;
  const structs = [];
  const members = command.args.map(
    ({ name: arg, field }) => `  ${cppType(field, name + pascal(arg), structs)} ${snake(arg)}{};`,
  );
  const nested = [];
  for (const { name: arg, field } of command.args) {
    if (field.base === 'object' && field.fields) cppStructReaders(name + pascal(arg), field.fields, nested);
  }
  const reads = command.args.map(({ name: arg, field }) => {
    const member = snake(arg);
    const must = field.must ?? defaultMust(field);
    const read = cppRead(field, '*value', name + pascal(arg));
    const fault = `detail::invalid(${cppString(`${arg} must be ${must}`)})`;
    if (field.optional) {
      return (
        `  if (const nlohmann::json* value = detail::member(args, ${cppString(arg)})) {\n` +
        `    auto read = ${read};\n    if (!read) return ${fault};\n` +
        `    out.${member} = std::move(*read);\n  }`
      );
    }
    return (
      `  {\n    const nlohmann::json* value = detail::member(args, ${cppString(arg)});\n` +
      `    if (value == nullptr) return ${fault};\n    auto read = ${read};\n` +
      `    if (!read) return ${fault};\n    out.${member} = std::move(*read);\n  }`
    );
  });
  const body = reads.length > 0 ? `${reads.join('\n')}\n` : '';
  return (
    structs.join('\n') +
    `// The arguments of ${command.name}.\nstruct ${name} {\n${members.join('\n')}\n};\n\n` +
    nested.join('\n') +
    `// Reads the arguments of ${command.name}; fails with invalid_arguments and a\n` +
    `// detail naming the member.\n` +
    `[[nodiscard]] inline Result<${name}> read_${snake(command.key)}_args(const nlohmann::json& args) {\n` +
    `  if (!args.is_object()) return detail::invalid("arguments must be an object");\n` +
    `  ${name} out;\n${body}  return out;\n}\n`
  );
}

function defaultMust(field) {
  const article = { integer: 'an integer', array: 'an array', object: 'an object' };
  const noun = article[field.base] ?? `a ${field.base}`;
  if (field.base === 'integer' && (field.minimum ?? -1) >= 0) return 'a whole number';
  return noun;
}

function cppAnswerWriter(command) {
  const name = `${pascal(command.key)}Answer`;
  const answer = command.answer;
  if (answer.base === 'null') {
    return `// The answer of ${command.name}: null.\n[[nodiscard]] inline nlohmann::json write_${snake(command.key)}_answer() { return nullptr; }\n`;
  }
  const structs = [];
  const writers = [];
  let type;
  if (answer.base === 'object' && answer.fields) {
    structs.push(cppStruct(name, answer.fields, structs));
    cppStructWriters(name, answer.fields, writers);
    type = answer.nullable ? `std::optional<${name}>` : name;
  } else {
    type = cppType(answer, name, structs);
    structs.push(`using ${name} = ${type};\n`);
    type = name;
  }
  const write = cppWrite(answer, 'answer', name);
  return (
    structs.join('\n') +
    '\n' +
    writers.join('\n') +
    `// The answer of ${command.name}.\n` +
    `[[nodiscard]] inline nlohmann::json write_${snake(command.key)}_answer(const ${type}& answer) {\n` +
    `  return ${write};\n}\n`
  );
}

function cppEventWriters({ group, variants }) {
  return variants
    .map(({ tag, data }) => {
      const fn = `write_${snake(group)}_${snake(tag)}_event`;
      if (data === null) {
        return `// {"event":${cppString(tag)}}\n[[nodiscard]] inline nlohmann::json ${fn}() {\n  return nlohmann::json{{"event", ${cppString(tag)}}};\n}\n`;
      }
      const name = `${pascal(group)}${tag}Data`;
      const structs = [];
      structs.push(cppStruct(name, data.fields, structs));
      const writers = [];
      cppStructWriters(name, data.fields, writers);
      return (
        structs.join('\n') +
        '\n' +
        writers.join('\n') +
        `// {"event":${cppString(tag)},"data":{...}}\n` +
        `[[nodiscard]] inline nlohmann::json ${fn}(const ${name}& data) {\n` +
        `  return nlohmann::json{{"event", ${cppString(tag)}}, {"data", write_${snake(name)}_object(data)}};\n}\n`
      );
    })
    .join('\n');
}

export function generateCpp(contract) {
  const commands = commandsOf(contract);
  const parts = [
    '// Generated from contract/commands.json by scripts/bridge-commands.mjs; do not edit.',
    '//',
    '// For each command: its arguments as a struct and their reader, its answer',
    "// and its writer; for each channel's events their writers. A reader never",
    '// throws: a member missing or of another shape fails with invalid_arguments',
    '// and a detail naming it; an optional member may be absent or null.',
    '#pragma once',
    '',
    '#include <array>',
    '#include <cmath>',
    '#include <cstddef>',
    '#include <cstdint>',
    '#include <nlohmann/json.hpp>',
    '#include <optional>',
    '#include <string>',
    '#include <string_view>',
    '#include <utility>',
    '#include <vector>',
    '',
    '#include "common/result.h"',
    '#include "contract/bridge_contract.h"',
    '',
    'namespace tavimek::contract {',
    '',
    CPP_DETAIL,
  ];
  for (const command of commands) {
    parts.push(`// --- ${command.name} ${'-'.repeat(Math.max(0, 70 - command.name.length))}\n`);
    parts.push(cppArgsReader(command));
    parts.push(cppAnswerWriter(command));
  }
  for (const events of eventsOf(contract)) {
    parts.push(`// --- the ${events.group} events ${'-'.repeat(50)}\n`);
    parts.push(cppEventWriters(events));
  }
  parts.push('}  // namespace tavimek::contract\n');
  return parts.join('\n');
}

// --- TypeScript -----------------------------------------------------------------

function tsType(field) {
  let type;
  switch (field.base) {
    case 'string':
    case 'number':
    case 'boolean':
      type = field.base;
      break;
    case 'integer':
      type = 'number';
      break;
    case 'null':
      type = 'null';
      break;
    case 'object':
      type = field.fields
        ? `{ ${Object.entries(field.fields)
            .map(([name, inner]) => `${name}${inner.optional ? '?' : ''}: ${tsType(inner)}`)
            .join('; ')} }`
        : 'Record<string, unknown>';
      break;
    case 'array': {
      const item = field.items ? tsType(field.items) : 'unknown';
      type = field.length !== undefined ? `[${Array(field.length).fill(item).join(', ')}]` : `${item.includes(' ') ? `(${item})` : item}[]`;
      break;
    }
  }
  return field.nullable ? `${type} | null` : type;
}

function tsSchema(field) {
  let schema;
  const bounds = [];
  if (field.minimum !== undefined) bounds.push(`v.minValue(${field.minimum})`);
  if (field.maximum !== undefined) bounds.push(`v.maxValue(${field.maximum})`);
  switch (field.base) {
    case 'string':
      schema = 'v.string()';
      break;
    case 'boolean':
      schema = 'v.boolean()';
      break;
    case 'number':
      schema = bounds.length ? `v.pipe(v.number(), v.finite(), ${bounds.join(', ')})` : 'v.pipe(v.number(), v.finite())';
      break;
    case 'integer':
      schema = `v.pipe(v.number(), v.safeInteger()${bounds.map((b) => `, ${b}`).join('')})`;
      break;
    case 'null':
      schema = 'v.null()';
      break;
    case 'object':
      schema = field.fields
        ? `v.object({ ${Object.entries(field.fields)
            .map(([name, inner]) => `${name}: ${tsOptional(inner)}`)
            .join(', ')} })`
        : 'v.record(v.string(), v.unknown())';
      break;
    case 'array': {
      const item = field.items ? tsSchema(field.items) : 'v.unknown()';
      schema =
        field.length !== undefined
          ? `v.tuple([${Array(field.length).fill(item).join(', ')}])`
          : `v.array(${item})`;
      break;
    }
  }
  return field.nullable ? `v.nullable(${schema})` : schema;
}

// A member that may be absent; one that may also be null reads as null.
function tsOptional(field) {
  if (!field.optional) return tsSchema(field);
  return field.nullable ? `v.optional(${tsSchema(field)}, null)` : `v.optional(${tsSchema(field)})`;
}

export function generateTs(contract) {
  const commands = commandsOf(contract);
  const lines = [
    '// Generated from contract/commands.json by scripts/bridge-commands.mjs; do not edit.',
    '// (bridge-commands.test.ts fails when this file and the contract drift apart.)',
    '//',
    "// For each command: the arguments the host reads, the answer it gives with",
    '// a check of it, and the error code groups of contract/bridge.json it fails',
    "// with; for each channel's events their type and a check.",
    "import * as v from 'valibot';",
    '',
  ];
  for (const command of commands) {
    const type = pascal(command.key);
    const members = command.args.map(
      ({ name, field }) => `  ${name}${field.optional ? '?' : ''}: ${tsType(field)}${field.optional ? ' | null' : ''};`,
    );
    lines.push(`/** The arguments of ${command.key}. */`);
    lines.push(
      members.length ? `export interface ${type}Args {\n${members.join('\n')}\n}` : `export type ${type}Args = Record<string, never>;`,
    );
    lines.push(`/** What ${command.key} answers. */`);
    lines.push(`export const ${type}Answer = ${tsSchema(command.answer)};`);
    lines.push(`export type ${type}Answer = v.InferOutput<typeof ${type}Answer>;`);
    lines.push('');
  }
  for (const { group, variants } of eventsOf(contract)) {
    const type = `${pascal(group)}Event`;
    const schemas = variants.map(({ tag, data }) =>
      data === null
        ? `v.object({ event: v.literal(${JSON.stringify(tag)}) })`
        : `v.object({ event: v.literal(${JSON.stringify(tag)}), data: ${tsSchema(data)} })`,
    );
    lines.push(`/** A message of a ${group} channel. */`);
    lines.push(`export const ${type} = v.variant('event', [\n  ${schemas.join(',\n  ')},\n]);`);
    lines.push(`export type ${type} = v.InferOutput<typeof ${type}>;`);
    lines.push('');
  }
  const channels = Object.fromEntries(
    commands.flatMap((command) =>
      command.args.filter(({ field }) => field.ref === 'channel').map(({ name }) => [command.key, name]),
    ),
  );
  lines.push('/** The argument naming the page channel each command sends its events to. */');
  lines.push(`export const CHANNEL_ARGUMENTS = ${JSON.stringify(channels, null, 2)} as const;`);
  lines.push('');
  const groups = Object.fromEntries(commands.map((command) => [command.key, command.errors]));
  lines.push('/** The error code groups of contract/bridge.json each command may fail with. */');
  lines.push(`export const COMMAND_ERROR_GROUPS = ${JSON.stringify(groups, null, 2)} as const;`);
  lines.push('');
  return lines.join('\n');
}

// --- command line ---------------------------------------------------------------

function writeIfChanged(path, text) {
  if (existsSync(path) && readFileSync(path, 'utf8') === text) return;
  writeFileSync(path, text);
}

// The page's file in the page's own format, by the page's formatter and
// settings (web/node_modules), so that its lint passes on it unchanged.
async function formattedTs(contract) {
  const web = join(CONTRACT_DIR, '..', 'web');
  const prettier = createRequire(join(web, 'package.json'))('prettier');
  const path = join(web, 'src', 'bridge', 'commands.generated.ts');
  const options = await prettier.resolveConfig(path);
  return prettier.format(generateTs(contract), { ...options, filepath: path });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [kind, out] = process.argv.slice(2);
  const contract = loadContract();
  const text =
    kind === 'cpp' ? generateCpp(contract) : kind === 'ts' ? await formattedTs(contract) : null;
  if (text === null) {
    console.error('usage: bridge-commands.mjs cpp <out.h> | ts [<out.ts>]');
    process.exit(2);
  }
  if (out) writeIfChanged(out, text);
  else process.stdout.write(text);
}
