// The nine modules of the sidebar, in order, with their line icons.
import type { ComponentType } from 'preact';
import { Activity } from 'lucide-preact';
import { BookOpenText } from 'lucide-preact';
import { ClipboardCheck } from 'lucide-preact';
import { FileText } from 'lucide-preact';
import { Layers } from 'lucide-preact';
import { MapPin } from 'lucide-preact';
import { MessageSquareText } from 'lucide-preact';
import { SlidersHorizontal } from 'lucide-preact';
import { Sparkles } from 'lucide-preact';
import type { ModuleKey } from './routes';

export type ModuleIcon = ComponentType<{ size?: number; class?: string }>;

export interface ModuleEntry {
  readonly key: ModuleKey;
  readonly label: string;
  readonly detail: string;
  readonly icon: ModuleIcon;
}

export const MODULES: readonly ModuleEntry[] = Object.freeze([
  { key: 'welcome', label: 'Welcome', detail: 'Activación', icon: Sparkles },
  { key: 'chat', label: 'Chat Principal', detail: 'Command Center', icon: MessageSquareText },
  { key: 'scenarios', label: 'Escenarios', detail: 'Lienzo IA', icon: FileText },
  { key: 'field', label: 'Field Core', detail: 'Realidad operativa', icon: MapPin },
  { key: 'workspace', label: 'Workspace', detail: 'Plan de trabajo', icon: ClipboardCheck },
  { key: 'lienzo', label: 'Lienzo', detail: 'Previews y reportes', icon: Layers },
  { key: 'log', label: 'Bitácora', detail: 'Auditoría', icon: BookOpenText },
  { key: 'rezera', label: 'Rezera', detail: 'Capacidades', icon: SlidersHorizontal },
  { key: 'evaluation', label: 'Evaluación', detail: 'Calidad', icon: Activity },
]);

export function moduleOf(key: ModuleKey): ModuleEntry {
  return MODULES.find((entry) => entry.key === key) ?? (MODULES[0] as ModuleEntry);
}
