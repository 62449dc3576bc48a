// The sidebar's operating status block: pilot and its status line, the
// new-project form, the model row, the update card, the runtime row and the
// three fixed sample rows.
import { Plus } from '../components/icons';
import type { StatusLine } from '../sample-day';
import { useChrome, usePilotControls, useSettings, useUpdateCard } from './frame-store';
import { StatusRow } from './StatusRow';
import { UpdateCard } from './UpdateCard';

export function StatusBlock({ fixedRows }: { readonly fixedRows: readonly StatusLine[] }) {
  const pilot = usePilotControls();
  const { llmRuntime } = useSettings();
  const { paused } = useChrome();
  const { update, progress, check, install } = useUpdateCard();
  const tenant = pilot.selection.tenant;
  return (
    <section class="side-status" aria-label="Estado operativo">
      <h2 class="side-status-title">{`Piloto · ${tenant.name}`}</h2>
      <StatusRow tone={tenant.sourceState === 'controlled' ? 'green' : 'amber'}>
        {pilot.statusLine}
      </StatusRow>
      <form
        class="new-project"
        onSubmit={(event) => {
          event.preventDefault();
          pilot.addProject();
        }}
      >
        <input
          type="text"
          placeholder="Nuevo proyecto"
          aria-label="Nuevo proyecto"
          value={pilot.newProjectName}
          onInput={(event) => pilot.setNewProjectName(event.currentTarget.value)}
        />
        <button type="submit" class="square-add" aria-label="Agregar proyecto">
          <Plus size={16} />
        </button>
      </form>
      <StatusRow tone={llmRuntime.hasApiKey ? 'green' : 'amber'}>
        {llmRuntime.hasApiKey ? `LLM ${llmRuntime.provider} cargado` : 'LLM pendiente de API key'}
      </StatusRow>
      <UpdateCard update={update} progress={progress} onCheck={check} onInstall={install} />
      <StatusRow tone={paused ? 'red' : 'green'}>
        {paused ? 'Runtime pausado por owner' : 'Runtime operativo'}
      </StatusRow>
      {fixedRows.map((row) => (
        <StatusRow key={row.text} tone={row.tone}>
          {row.text}
        </StatusRow>
      ))}
    </section>
  );
}
