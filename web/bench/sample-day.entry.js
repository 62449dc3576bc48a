// Bench page only (never part of the shipped build). On a fresh page it times
// the import of the sample-day chunk, the page's first time formatting (the
// web view initialises its ICU date data on first use, whoever asks first)
// and the first loadSampleDay(), which makes the whole day ready, and
// leaves the figures on window for the bench script. With ?intl=cold no time
// is formatted before loadSampleDay(), as on the real page, so any such
// set-up the sample day needs is paid inside it.
const clockOptions = { timeZone: 'UTC', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' };

async function measure() {
  const warmIntl = new URLSearchParams(location.search).get('intl') !== 'cold';
  const started = performance.now();
  const { loadSampleDay } = await import('../src/sample-day/index.ts');
  const imported = performance.now();
  if (warmIntl) {
    new Intl.DateTimeFormat('es-MX', clockOptions).formatToParts(new Date(0));
  }
  const formatted = performance.now();
  const day = loadSampleDay();
  const loaded = performance.now();
  return {
    importMs: imported - started,
    intlMs: warmIntl ? formatted - imported : null,
    loadMs: loaded - formatted,
    sourceBadge: day.displayModel.sourceBadge,
  };
}

measure().then(
  (figures) => (window.sampleDayBench = figures),
  (error) => (window.sampleDayBench = { error: String(error) }),
);
