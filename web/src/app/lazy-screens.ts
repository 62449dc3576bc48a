// The screens that are not in the main script, as ONE module: the page
// imports it with import(), so it and everything only it reaches ship as one
// chunk. (A chunk per screen, plus one for each small component two of them
// share, measured 4 KB more Brotli in the executable than one chunk.)
export { ChatScreen } from '../screens/chat/ChatScreen';
export { EvaluationScreen } from '../screens/evaluation/EvaluationScreen';
export { FieldCoreScreen } from '../screens/field-core/FieldCoreScreen';
export { LienzoPanel } from '../screens/lienzo/LienzoPanel';
export { LogScreen } from '../screens/log/LogScreen';
export { RezeraScreen } from '../screens/rezera/RezeraScreen';
export { ScenariosScreen } from '../screens/scenarios/ScenariosScreen';
export { WorkspaceScreen } from '../screens/workspace/WorkspaceScreen';
