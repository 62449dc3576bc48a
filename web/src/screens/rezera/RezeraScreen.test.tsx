import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { pressEveryButton } from '../../testing/press-every-button';
import { grantView, rezeraModel } from './rezera-data';
import { RezeraScreen } from './RezeraScreen';

afterEach(cleanup);

const rezera = () => {
  render(<RezeraScreen />);
  return screen.getByRole('region', { name: 'Rezera' });
};

it('shows the sample grant through its display model, the key turned back into its fingerprint', () => {
  expect(rezeraModel()).toEqual({
    accessType: 'mcp_rest',
    scopes: 'workspace + field_core',
    keyRef: 'AgentAccessGrant · last4:Q7mX',
    mcpUrl: 'https://mcp.zaz-aduv.example/v1',
    restBase: 'https://api.zaz-aduv.example/v1',
    secretPolicy: 'secret_slot_ref visible; secreto nunca visible',
  });
  const root = rezera();
  const grant = within(root).getByRole('region', { name: 'AgentAccessGrant para agente externo' });
  expect(
    [...grant.querySelectorAll('.grant-outputs .meta-item')].map((m) => m.textContent),
  ).toEqual([
    'Key-refAgentAccessGrant · last4:Q7mX',
    'MCP serverhttps://mcp.zaz-aduv.example/v1',
    'REST basehttps://api.zaz-aduv.example/v1',
    'Secret policysecret_slot_ref visible; secreto nunca visible',
  ]);
  expect(within(grant).getByText('mcp_rest · workspace + field_core')).toBeTruthy();
});

it('keeps a display key that is not one as it is', () => {
  const manager = { key: 'otra-llave', mcpUrl: '', restBase: '', accessType: 'mcp', scopes: '' };
  expect(grantView(manager).keyRef).toBe('AgentAccessGrant · otra-llave');
});

it('lists the seven permissions in order', () => {
  const root = rezera();
  const area = within(root).getByRole('group', { name: 'Permisos del agente' });
  expect(
    within(area)
      .getAllByRole('listitem')
      .map((li) => li.textContent),
  ).toEqual([
    'read:workspace',
    'read:field_core',
    'read:bitacora',
    'read:metas',
    'generate:report',
    'generate:dashboard',
    'export:presentation',
  ]);
});

it('draws the Decision Core pills amber, red and red', () => {
  const root = rezera();
  const core = within(root).getByRole('region', { name: 'Control Decision Core' });
  expect(
    [...core.querySelectorAll('.decision-pills .state-pill')].map((p) => [
      p.textContent,
      p.className,
    ]),
  ).toEqual([
    ['PATCH A-D PASS', 'state-pill amber'],
    ['NOT SIGNED', 'state-pill red'],
    ['NO LIVE tenant', 'state-pill red'],
  ]);
});

it('forgets what was typed into a secret slot when shown again; no button acts', () => {
  const root = rezera();
  const slot = within(root).getByLabelText('Supabase JWT Secret') as HTMLInputElement;
  expect([slot.type, slot.placeholder]).toEqual(['password', '•'.repeat(20)]);
  fireEvent.input(slot, { target: { value: 'secreto' } });
  expect(pressEveryButton(root)).toEqual([]);
  expect(localStorage.length + sessionStorage.length).toBe(0);
  cleanup();
  const again = rezera();
  expect((within(again).getByLabelText('Supabase JWT Secret') as HTMLInputElement).value).toBe('');
});
