/// <reference types="vite/client" />

/** The application's version: project() in host/CMakeLists.txt, put in by vite.config.ts. */
declare const __TAVIMEK_VERSION__: string;

interface ImportMetaEnv {
  readonly VITE_TAVIMEK_BACKEND_URL?: string;
  readonly VITE_TAVIMEK_AUTH_TOKEN?: string;
  readonly VITE_TAVIMEK_TENANT_ID?: string;
  readonly VITE_TAVIMEK_ACTOR_ID?: string;
  readonly VITE_TAVIMEK_BACKEND_MODE?: string;
  readonly VITE_TAVIMEK_SOURCE_HEALTH?: string;
  readonly VITE_TAVIMEK_BACKEND_TIMEOUT_MS?: string;
  readonly VITE_TAVIMEK_SUPABASE_URL?: string;
  readonly VITE_TAVIMEK_SUPABASE_ANON_KEY?: string;
  /** Release listing: the code host's API address, and the repository's owner and name. */
  readonly VITE_TAVIMEK_RELEASE_API?: string;
  readonly VITE_TAVIMEK_RELEASE_OWNER?: string;
  readonly VITE_TAVIMEK_RELEASE_REPO?: string;
  /** Set only by start-up benchmark builds: where to report the first paint. */
  readonly VITE_TAVIMEK_BENCH_PAINT_URL?: string;
}
