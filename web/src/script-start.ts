// Imported first by the entry, so that this mark is set before any other
// module of the page is evaluated. With `tavimek:first-render`, set once the
// frame is mounted, it times the page's start-up in the browser's own
// performance timeline; marks cost nothing when nobody reads them.
performance.mark('tavimek:script-start');
