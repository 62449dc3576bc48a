import { describe, expect, it } from 'vitest';
import { sentenceOf } from '../outcome/failure-text';
import type { ServiceKey } from './service-failures';
import {
  FAILURE_REASONS,
  failureSentence,
  fromService,
  SERVICE_NAMES,
  splitFailureCode,
  toService,
} from './service-failures';

const everyService = Object.entries(SERVICE_NAMES) as [
  ServiceKey,
  (typeof SERVICE_NAMES)[ServiceKey],
][];
const everySentence = everyService.flatMap(([key, service]) =>
  FAILURE_REASONS.map((reason) => [key, reason, failureSentence(service, reason)] as const),
);

describe('sentences built from a service name', () => {
  // "de el" and "a el" are never written in Spanish: they contract.
  it.each(everySentence)('%s, %s: contracts and starts with a capital', (_key, _reason, text) => {
    expect(text).not.toMatch(/\b(de|a) el\b/i);
    expect(text.charAt(0)).toBe(text.charAt(0).toUpperCase());
    expect(text).toMatch(/\.$/);
  });

  it.each(everyService)('%s: "de" and "a" before it contract', (_key, service) => {
    expect(fromService(service)).toBe(`del ${service.noun}`);
    expect(toService(service)).toBe(`al ${service.noun}`);
  });

  it('contracts nothing before a feminine name', () => {
    const service = { article: 'la', noun: 'API de pagos' } as const;
    expect(fromService(service)).toBe('de la API de pagos');
    expect(toService(service)).toBe('a la API de pagos');
  });
});

describe('splitFailureCode', () => {
  it.each([
    ['llm_openai_redirect_refused', { prefix: 'llm_openai', reason: 'redirect_refused' }],
    ['backend_timeout', { prefix: 'backend', reason: 'timeout' }],
    ['_timeout', null],
    ['http_503', null],
  ])('%s', (code, expected) => {
    expect(splitFailureCode(code)).toEqual(expected);
  });

  it('describes only codes with a reason', () => {
    expect(sentenceOf('http_503')).toBeNull();
  });
});
