// Types of asset-lookup.mjs for the TypeScript tests.
import type { IncomingMessage, ServerResponse } from 'node:http';

export const ERROR_CONTENT_TYPE: string;
export function contentTypeFor(key: string): string;
export function percentDecode(text: string): string;
export function assetPath(requestUrl: string): string;
export function resolveAsset(
  requestUrl: string,
  assets: { has(key: string): boolean },
): string | undefined;

export type AssetAnswer =
  | { status: 200; contentType: string; body: Buffer; key: string }
  | { status: 500; contentType: string; body: Buffer; key?: undefined };
export function answerAssetRequest(
  requestUrl: string,
  assets: ReadonlyMap<string, Buffer>,
): AssetAnswer;
export function readAssets(dir: string): Map<string, Buffer>;
export function assetRequestHandler(
  assets: ReadonlyMap<string, Buffer>,
  headers?: Record<string, string>,
): (request: IncomingMessage, response: ServerResponse) => void;
