// The line a screen shows while its chunk is being fetched; tests wait for
// it to go, so it lives apart from the component that draws it.
export const SCREEN_LOADING_TEXT = 'Abriendo módulo…';
