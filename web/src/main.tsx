import './script-start';
// The shared stylesheets come before the app, whose screens import their own
// stylesheets: the bundle's CSS keeps this order.
import './styles/tokens.css';
import './styles/base.css';
import './styles/frame.css';
import './styles/mark.css';
import './styles/components.css';
import './styles/cards.css';
import { startApp } from './app/start';

// The sample day (built and validated at build time) is read before the
// first render; if it cannot be read, the root shows why instead of the frame.
const root = document.getElementById('root');
if (root && startApp(root)) performance.mark('tavimek:first-render');

// Start-up benchmark: bench builds set VITE_TAVIMEK_BENCH_PAINT_URL and get a
// POST carrying performance.now() once the first frame has been painted. In
// every other build the variable is unset and this block is removed.
const benchPaintUrl = import.meta.env.VITE_TAVIMEK_BENCH_PAINT_URL;
if (benchPaintUrl) {
  // A task queued from a frame callback runs after that frame is painted.
  requestAnimationFrame(() => {
    setTimeout(() => {
      fetch(benchPaintUrl, {
        method: 'POST',
        mode: 'no-cors',
        body: String(performance.now()),
      }).catch(() => undefined);
    }, 0);
  });
}
