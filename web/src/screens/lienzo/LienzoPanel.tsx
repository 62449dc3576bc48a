// The Lienzo module: one box that searches the combined index of the sample
// day and can "load" any text as an extra source of the local canvas. It
// fetches nothing and stores nothing; its state starts fresh each time the
// module is opened. Typed text is shown and matched as plain text only.
import { Bot, FileUp, Link, Search } from '../../components/icons';
import { useMemo, useState } from 'preact/hooks';
import { ActionButton } from '../../components/ActionButton';
import { LogoMark } from '../../components/LogoMark';
import { markNextPaint } from '../../latency-marks';
import { lienzoIndex, searchCanvas } from './lienzo-search';

const FIRST_MESSAGE = 'Pega una URL, sube contexto o busca dentro del snapshot operativo.';

export function LienzoPanel() {
  const [source, setSource] = useState('');
  const [query, setQuery] = useState('');
  const [message, setMessage] = useState(FIRST_MESSAGE);
  const results = useMemo(() => searchCanvas(lienzoIndex(), source, query), [source, query]);

  const load = () => {
    const text = query.trim();
    if (text === '') {
      setMessage('Escribe una URL, folio, persona, alerta o tema para cargarlo.');
      return;
    }
    setSource(text);
    setMessage(`Lienzo cargado con ${text}. Busca dentro del contexto combinado.`);
  };

  return (
    <section class="canvas-dark-shell" aria-label="Lienzo Tavimek">
      <div class="canvas-dark-toolbar">
        <span class="canvas-dark-caption">LIENZO</span>
        <label class="canvas-search">
          <Search size={17} />
          <input
            type="search"
            class="typing-field"
            aria-label="Buscar o cargar fuente en el lienzo"
            placeholder="Busca Ostrel, Dunmara, alerta, ruta, reporte, folio o pega una URL..."
            value={query}
            onInput={(event) => {
              markNextPaint('canvas-key', event);
              setQuery(event.currentTarget.value);
            }}
          />
        </label>
        <ActionButton label="Cargar" icon={Link} onClick={load} />
        <ActionButton
          label="Archivo"
          icon={FileUp}
          onClick={() =>
            setMessage('Carga de archivo preparada; falta selector nativo en updater 0.1.1.')
          }
        />
        <ActionButton
          label="Agente"
          icon={Bot}
          onClick={() =>
            setMessage('Agente listo: abre Chat para razonar sobre los resultados filtrados.')
          }
        />
      </div>
      <div class="canvas-dark-body">
        <div class="canvas-dark-summary">
          <LogoMark class="welcome-mark" />
          <p class="canvas-dark-eyebrow">CENTRO DE COMANDO OPERATIVO</p>
          <h1>Lienzo vivo</h1>
          <p role="status">{message}</p>
          <p class="canvas-count">
            <strong>{results.length}</strong>
            <span>resultados</span>
          </p>
          {source && <p class="canvas-loaded">{source}</p>}
        </div>
        <ul class="canvas-results" aria-label="Resultados del lienzo">
          {results.length === 0 ? (
            <li class="canvas-result">
              <span>Sin coincidencias</span>
              <h2>No encontré ese término en el snapshot local</h2>
              <p>
                Prueba con ruta, Lalo, Field Core, alerta, reporte, Ostrel, Dunmara o pega una URL
                para cargarla.
              </p>
            </li>
          ) : (
            results.map((entry, position) => (
              <li key={position} class="canvas-result">
                <span>{entry.type}</span>
                <h2>{entry.title}</h2>
                <p>{entry.body}</p>
                <small>{entry.meta}</small>
              </li>
            ))
          )}
        </ul>
      </div>
    </section>
  );
}
