// The nine modules of the sidebar, in order, with their line icons.
import type { ComponentType } from 'preact';
import { Activity } from '../components/icons';
import { BookOpenText } from '../components/icons';
import { ClipboardCheck } from '../components/icons';
import { FileText } from '../components/icons';
import { Layers } from '../components/icons';
import { MapPin } from '../components/icons';
import { MessageSquareText } from '../components/icons';
import { SlidersHorizontal } from '../components/icons';
import { Sparkles } from '../components/icons';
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
  { key: 'evidence', label: 'Escenarios', detail: 'Lienzo IA', icon: FileText },
  { key: 'field', label: 'Field Core', detail: 'Realidad operativa', icon: MapPin },
  { key: 'workspace', label: 'Workspace', detail: 'Plan de trabajo', icon: ClipboardCheck },
  { key: 'canvas', label: 'Lienzo', detail: 'Previews y reportes', icon: Layers },
  { key: 'log', label: 'Bitácora', detail: 'Auditoría', icon: BookOpenText },
  { key: 'manager', label: 'Rezera', detail: 'Capacidades', icon: SlidersHorizontal },
  { key: 'evaluation', label: 'Evaluación', detail: 'Calidad', icon: Activity },
]);

export function moduleOf(key: ModuleKey): ModuleEntry {
  return MODULES.find((entry) => entry.key === key) ?? (MODULES[0] as ModuleEntry);
}
