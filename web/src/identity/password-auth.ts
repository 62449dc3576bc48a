// Password sign-in and owner sign-up against the platform's auth service.
//
// Both answer an Outcome; a failure's code is what the Welcome screen shows
// (../outcome/failure-text): `<field>_required` for a blank input (checked in the order
// backend address, auth address, public key, e-mail, password),
// `supabase_password_<login|signup>_failed:<detail>` for a failure status,
// "supabase_password_login_missing_access_token" for a sign-in answer
// without a token, and `supabase_password_<login|signup>_<timeout|
// unreachable|cancelled>` when the service did not answer in time, could not
// be reached, or the caller's signal aborted the operation. Nothing is
// persisted when a request fails or was cancelled before its answer was kept.
//
// On success the six auth values are persisted all at once (session storage
// first, then the secret store) and `SESSION_KEYS.actorId` is removed, so the
// request client falls back to the pilot tenant's actor. The password is
// sent once, exactly as typed, and never kept; the other fields are trimmed.
import type { SessionSecretStore } from '../storage';
import { removeSessionValue, SESSION_KEYS, sessionSecretClient } from '../storage';
import { allOf } from '../outcome/combine';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import type { Transport } from './auth-http';
import {
  cancelled,
  fetchTransport,
  isRecord,
  isSuccessStatus,
  optionalText,
  requireBaseUrl,
  requirePassword,
  requireText,
  sendRequest,
} from './auth-http';
import { persistAuthValue } from './auth-settings';

export interface SignInInput {
  readonly backendUrl: string;
  readonly supabaseUrl: string;
  readonly supabaseAnonKey: string;
  readonly email: string;
  readonly password: string;
  readonly tenantId: string;
}

export interface SignUpInput extends SignInInput {
  readonly ownerName: string;
  readonly companyName: string;
  readonly positionTitle: string;
}

export interface SignInResult {
  readonly email: string;
  readonly expiresAt: number | null;
  readonly tokenType: string;
  readonly userId: string | null;
}

export interface SignUpResult extends SignInResult {
  readonly hasSession: boolean;
  readonly requiresEmailConfirmation: boolean;
}

export type AuthOperation = 'login' | 'signup';

export const MISSING_ACCESS_TOKEN = 'supabase_password_login_missing_access_token';

const DETAIL_MEMBERS = ['error', 'error_description', 'message', 'msg'] as const;

/**
 * `supabase_password_<operation>_failed:` followed by the first of the
 * answer's `error`, `error_description`, `message` and `msg` that is a text,
 * else `status_` and the HTTP status.
 */
export function authFailureMessage(body: unknown, status: number, operation: AuthOperation) {
  const record = isRecord(body) ? body : {};
  const found = DETAIL_MEMBERS.map((member) => record[member]).find(
    (value): value is string => typeof value === 'string',
  );
  return `supabase_password_${operation}_failed:${found ?? `status_${status}`}`;
}

interface Credentials {
  readonly backendUrl: string;
  readonly supabaseUrl: string;
  readonly supabaseAnonKey: string;
  readonly email: string;
  readonly password: string;
  readonly tenantId: string | null;
}

function validate(input: SignInInput): Outcome<Credentials> {
  return allOf({
    backendUrl: requireBaseUrl(input.backendUrl, 'backend_url'),
    supabaseUrl: requireBaseUrl(input.supabaseUrl, 'supabase_url'),
    supabaseAnonKey: requireText(input.supabaseAnonKey, 'supabase_anon_key'),
    email: requireText(input.email, 'email'),
    password: requirePassword(input.password),
    tenantId: success(optionalText(input.tenantId)),
  });
}

const codePrefix = (operation: AuthOperation) => `supabase_password_${operation}`;

async function postToAuth(
  credentials: Credentials,
  operation: AuthOperation,
  path: string,
  payload: object,
  transport: Transport,
  signal: AbortSignal | undefined,
): Promise<Outcome<Record<string, unknown>>> {
  const answer = await sendRequest(
    codePrefix(operation),
    transport,
    `${credentials.supabaseUrl}${path}`,
    {
      headers: {
        accept: 'application/json',
        apikey: credentials.supabaseAnonKey,
        'content-type': 'application/json',
      },
      body: JSON.stringify(payload),
    },
    signal,
  );
  if (!answer.ok) return answer;
  const { status, body } = answer.value;
  if (!isSuccessStatus(status))
    return failure(authFailureMessage(body, status, operation), undefined, status);
  return success(isRecord(body) ? body : {});
}

async function persistSession(
  credentials: Credentials,
  token: string | null,
  store: SessionSecretStore,
): Promise<void> {
  await Promise.all([
    persistAuthValue('backendUrl', credentials.backendUrl, store),
    persistAuthValue('supabaseUrl', credentials.supabaseUrl, store),
    persistAuthValue('supabaseAnonKey', credentials.supabaseAnonKey, store),
    persistAuthValue('authToken', token, store),
    persistAuthValue('authEmail', credentials.email, store),
    persistAuthValue('tenantId', credentials.tenantId, store),
  ]);
  removeSessionValue(SESSION_KEYS.actorId);
}

function resultOf(email: string, body: Record<string, unknown>): SignInResult {
  const expiresAt = body.expires_at;
  const user = isRecord(body.user) ? body.user : {};
  return {
    email,
    expiresAt: typeof expiresAt === 'number' && Number.isFinite(expiresAt) ? expiresAt : null,
    tokenType: typeof body.token_type === 'string' ? body.token_type : 'bearer',
    userId: typeof user.id === 'string' ? user.id : null,
  };
}

/**
 * Signs in with e-mail and password and keeps the session's six values.
 * An abort of `signal` (the user cleared the session meanwhile) before the
 * answer is kept leaves both stores as the user left them.
 */
export async function signInWithPassword(
  input: SignInInput,
  transport: Transport = fetchTransport,
  store: SessionSecretStore = sessionSecretClient,
  signal?: AbortSignal,
): Promise<Outcome<SignInResult>> {
  const checked = validate(input);
  if (!checked.ok) return checked;
  const credentials = checked.value;
  const posted = await postToAuth(
    credentials,
    'login',
    '/auth/v1/token?grant_type=password',
    { email: credentials.email, password: credentials.password },
    transport,
    signal,
  );
  if (!posted.ok) return posted;
  const answer = posted.value;
  const token = optionalText(answer.access_token);
  if (token === null) return failure(MISSING_ACCESS_TOKEN);
  if (signal?.aborted) return cancelled(codePrefix('login'));
  await persistSession(credentials, token, store);
  return success(resultOf(credentials.email, answer));
}

/**
 * Creates the owner's account. An answer without a token is not an error
 * (the service may want the e-mail confirmed first): any token stored
 * before is then removed from both stores.
 */
export async function signUpOwner(
  input: SignUpInput,
  transport: Transport = fetchTransport,
  store: SessionSecretStore = sessionSecretClient,
  signal?: AbortSignal,
): Promise<Outcome<SignUpResult>> {
  const checked = validate(input);
  if (!checked.ok) return checked;
  const credentials = checked.value;
  const posted = await postToAuth(
    credentials,
    'signup',
    '/auth/v1/signup',
    {
      data: {
        company_name: optionalText(input.companyName),
        full_name: optionalText(input.ownerName),
        position_title: optionalText(input.positionTitle),
        tavimek_onboarding: 'owner_signup',
      },
      email: credentials.email,
      password: credentials.password,
    },
    transport,
    signal,
  );
  if (!posted.ok) return posted;
  const answer = posted.value;
  const token = optionalText(answer.access_token);
  if (signal?.aborted) return cancelled(codePrefix('signup'));
  await persistSession(credentials, token, store);
  return success({
    ...resultOf(credentials.email, answer),
    hasSession: token !== null,
    requiresEmailConfirmation: token === null,
  });
}
