// A loopback stand-in for the platform's auth service: the backend stand-in
// with the CORS allowance the auth requests need (the `apikey` header).

import { startStandInBackend, type StandInBackend } from './stand-in-backend';

export const TOKEN_PATH = '/auth/v1/token?grant_type=password';
export const SIGNUP_PATH = '/auth/v1/signup';

export type StandInAuth = StandInBackend;

export function startStandInAuth(): Promise<StandInAuth> {
  return startStandInBackend({ methods: 'POST', headers: 'accept, apikey, content-type' });
}
