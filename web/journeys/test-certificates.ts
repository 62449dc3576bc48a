// A certificate authority of the journey's own and a server certificate it
// signed for 127.0.0.1, made with openssl in a fresh temporary directory.
// The app trusts the authority only through --automation-ca-file, so a
// loopback HTTPS server can stand where the real update manifest is, with
// the host's certificate checks left fully on.

import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export interface TestCertificates {
  /** The authority's certificate (PEM): what the app is told to trust. */
  caFile: string;
  /** The server's certificate and private key (PEM), for node:https. */
  cert: Buffer;
  key: Buffer;
  /** Removes the directory with everything in it. */
  remove(): Promise<void>;
}

// What makes the server certificate acceptable to a strict client: its
// address as a subject alternative name (the common name is not looked at)
// and a key usage for TLS servers.
const SERVER_EXTENSIONS = [
  'subjectAltName = IP:127.0.0.1',
  'basicConstraints = critical, CA:FALSE',
  'keyUsage = critical, digitalSignature',
  'extendedKeyUsage = serverAuth',
].join('\n');

const openssl = (dir: string, ...args: string[]) => run('openssl', args, { cwd: dir });

export async function makeTestCertificates(): Promise<TestCertificates> {
  const dir = await mkdtemp(join(tmpdir(), 'tavimek-journey-ca-'));
  const remove = () => rm(dir, { recursive: true, force: true });
  try {
    const curve = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
    await openssl(
      dir,
      'req',
      '-x509',
      ...curve,
      '-keyout',
      'ca.key',
      '-out',
      'ca.pem',
      '-days',
      '2',
      '-subj',
      '/CN=Tavimek journeys test CA',
      '-addext',
      'basicConstraints = critical, CA:TRUE',
      '-addext',
      'keyUsage = critical, keyCertSign, cRLSign',
    );
    await openssl(
      dir,
      'req',
      ...curve,
      '-keyout',
      'server.key',
      '-out',
      'server.csr',
      '-subj',
      '/CN=127.0.0.1',
    );
    await writeFile(join(dir, 'server.ext'), SERVER_EXTENSIONS);
    await openssl(
      dir,
      'x509',
      '-req',
      '-in',
      'server.csr',
      '-CA',
      'ca.pem',
      '-CAkey',
      'ca.key',
      '-set_serial',
      '2',
      '-days',
      '2',
      '-extfile',
      'server.ext',
      '-out',
      'server.pem',
    );
    return {
      caFile: join(dir, 'ca.pem'),
      cert: await readFile(join(dir, 'server.pem')),
      key: await readFile(join(dir, 'server.key')),
      remove,
    };
  } catch (error) {
    await remove();
    throw error;
  }
}
