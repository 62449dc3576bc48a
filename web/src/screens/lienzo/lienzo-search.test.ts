import { describe, expect, it } from 'vitest';
import { lienzoIndex, searchCanvas } from './lienzo-search';

const index = lienzoIndex();
const types = (list: readonly { type: string }[]) => list.map((entry) => entry.type);

describe('search index', () => {
  it('holds 22 entries from its five sources, in order', () => {
    expect(types(index)).toEqual([
      ...Array(4).fill('Workspace'),
      ...Array(5).fill('Alerta'),
      ...Array(4).fill('Field Core'),
      ...Array(3).fill('Escenario'),
      ...Array(6).fill('Fuente'),
    ]);
  });

  it('builds each kind of entry from its source', () => {
    expect(index[0]).toEqual({
      type: 'Workspace',
      title: 'Cumplir 95% de visitas de servicio en junio',
      meta: 'Lalo Operario · Operaciones de Campo · Aprobado',
      body: 'Completar servicio y capturar evidencia de remision firmada. Remision legible + foto del sitio. Visita 1042 completada con evidencia suficiente. El dia va bajo plan.',
    });
    expect(index[4]).toMatchObject({
      title: 'Llave de agente requiere Human Gate',
      meta: 'Seguridad · URGENTE',
    });
    expect(index[9]).toEqual({
      type: 'Field Core',
      title: 'Check-in en punto autorizado',
      meta: 'Lalo Operario · Sucursal demo QRO · 25.6866, -100.3161 · Confirmado',
      body: 'Check-in en punto autorizado evidence + outbox synced Ventana 07:20-09:10; radio 320m',
    });
    expect(index[15]).toMatchObject({ meta: 'Decisión sugerida' });
    expect(index[17]).toEqual({
      type: 'Fuente',
      title: 'Día',
      meta: '4 cards',
      body: 'Avance, bloqueos y evidencia',
    });
  });
});

describe('query', () => {
  it.each([
    ['an empty query', '', 8],
    ['a blank query', '   ', 8],
  ])('%s shows the first eight candidates: the work cards, then four alerts', (_, query, n) => {
    const found = searchCanvas(index, '', query);
    expect(found).toHaveLength(n);
    expect(types(found)).toEqual([...Array(4).fill('Workspace'), ...Array(4).fill('Alerta')]);
  });

  it('finds the security alert by its priority in the meta', () => {
    expect(searchCanvas(index, '', 'urgente').map((e) => e.title)).toEqual([
      'Llave de agente requiere Human Gate',
    ]);
  });

  it.each(['QRO', 'qro', ' Qro '])('"%s" matches "qro" in any case', (query) => {
    const found = searchCanvas(index, '', query);
    expect(found.length).toBeGreaterThan(0);
    expect(found).toEqual(
      index.filter((e) => `${e.type} ${e.title} ${e.meta} ${e.body}`.toLowerCase().includes('qro')),
    );
  });

  it('puts a loaded source first, then the entries that contain the query', () => {
    expect(searchCanvas(index, 'ruta 5', 'ruta 5')).toEqual([
      expect.objectContaining({ type: 'URL', title: 'Fuente cargada', meta: 'ruta 5' }),
    ]);
    const withLoaded = searchCanvas(index, 'https://x.example', '');
    expect(withLoaded[0]?.type).toBe('URL');
    expect(withLoaded).toHaveLength(8);
  });

  it('ignores a blank loaded source', () => {
    expect(types(searchCanvas(index, '  ', ''))).not.toContain('URL');
  });

  it.each([
    ['no match', 'zzz-sin-resultado'],
    ['regular-expression characters', '(.*[a-z]+'],
    ['markup', '<img src=x onerror=alert(1)>'],
    ['a combining accent alone', '\u0301'],
    ['a very long text', 'ruta '.repeat(20_000)],
  ])('%s is compared as plain text and finds nothing', (_, query) => {
    expect(searchCanvas(index, '', query)).toEqual([]);
  });

  it('matches text with a literal dot or plus as written', () => {
    expect(searchCanvas(index, '', 'workspace + field_core').map((e) => e.type)).toEqual([
      'Alerta',
    ]);
    expect(searchCanvas(index, '', '25.6866').length).toBeGreaterThan(0);
    expect(searchCanvas(index, '', '2546866')).toEqual([]);
  });
});
