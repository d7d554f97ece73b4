// Shows generated programs as a PC does: each page drawn cell by cell into
// the canvas, one canvas pixel a dot, from the program's screens and the
// font and colours given in the page's data. Down and Up, or a click, a tap
// or a swipe on the screen, turn the pages; Escape ends the program, and a
// key, a click or a tap starts it again; any other key beeps, but for the
// browser's own shortcuts. A gallery holds several programs, and the
// address's fragment (#2, or #NAME.COM) chooses the one on the screen.
//
// The script stands before the programs' text and data: it gives the
// screen its place before the browser paints the text below it, and shows
// the programs once the page has all come.
'use strict';

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const GLYPH_LINES = 16;
  const PAGES = 4;
  // What the viewer leaves on the screen at the end: blanks, in the
  // attribute of its page text (data.textAttribute).
  const BLANK = 0x20;
  // The PC's bell: 896 Hz (the timer's divisor 533h), briefly.
  const BELL_HZ = 896;
  const BELL_SECONDS = 0.15;
  // Keys that never reach a program on their own.
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'Fn']);
  // A pointer that moves this many CSS pixels between going down and up is
  // a swipe, not a tap.
  const SWIPE = 24;
  // What the page says over the screen once the program has ended, and
  // where the fragment names no program.
  const ENDED = 'Program sona erdi. Yeniden başlatmak için bir tuşa basın ya da ekrana tıklayın veya dokunun.';
  const unknown = (wanted) => `“${wanted}” diye bir program yok; aşağıdaki listeden birini seçin.`;

  const root = document.documentElement;
  const stage = document.getElementById('stage');
  const frame = document.getElementById('frame');  // the screen's box
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');

  // Shows the screen at the top of the page, as large as the visible area
  // allows in whole device pixels a dot, at whole device pixels; where not
  // even one device pixel a dot fits, smaller.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = root.clientWidth * ratio;
    const fits = Math.min(width / canvas.width, (root.clientHeight * ratio) / canvas.height);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = `${(canvas.width * scale) / ratio}px`;
    canvas.style.height = `${(canvas.height * scale) / ratio}px`;
    frame.style.marginLeft = `${Math.floor((width - canvas.width * scale) / 2) / ratio}px`;
  }

  root.classList.add('running');
  stage.hidden = false;
  fit();
  window.addEventListener('resize', fit);
  document.addEventListener('DOMContentLoaded', run);

  function run() {
    const data = JSON.parse(document.getElementById('programs').textContent);
    const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const utf8 = (base64) => new TextDecoder().decode(bytes(base64));

    // The attribute bytes of the pages, given as pairs of an attribute and
    // the number of cells in a row that have it.
    function expandRuns(runs) {
      const attributes = new Uint8Array(PAGES * CELLS);
      let at = 0;
      for (let i = 0; i < runs.length; i += 2) {
        attributes.fill(runs[i], at, at + runs[i + 1]);
        at += runs[i + 1];
      }
      return attributes;
    }

    const cellWidth = data.cellWidth;
    // Dot x of line l of the glyph of byte n is bit
    // (n * 16 + l) * cellWidth + x of the sheet, counted from the top bit of
    // its first byte.
    const glyphs = bytes(data.glyphs);
    const colours = data.colours.map((rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff]);
    const programs = data.programs.map((program) => ({
      name: utf8(program.name),
      characters: bytes(program.characters),
      attributes: expandRuns(program.attributes),
    }));

    const image = new ImageData(COLUMNS * cellWidth, ROWS * GLYPH_LINES);

    // Draws a screen of 80 x 25 cells into the canvas target, of a screen's
    // size (as the markup gives it), each its glyph in its attribute's
    // foreground colour (bits 0-3) on its background (bits 4-6).
    function draw(target, chars, attrs) {
      const pixels = image.data;
      let p = 0;
      for (let row = 0; row < ROWS; row++) {
        for (let line = 0; line < GLYPH_LINES; line++) {
          for (let column = 0; column < COLUMNS; column++) {
            const cell = row * COLUMNS + column;
            const fg = colours[attrs[cell] & 0x0f];
            const bg = colours[(attrs[cell] >> 4) & 0x07];
            let bit = (chars[cell] * GLYPH_LINES + line) * cellWidth;
            for (let x = 0; x < cellWidth; x++, bit++) {
              const colour = (glyphs[bit >> 3] >> (7 - (bit & 7))) & 1 ? fg : bg;
              pixels[p++] = colour[0];
              pixels[p++] = colour[1];
              pixels[p++] = colour[2];
              pixels[p++] = 0xff;
            }
          }
        }
      }
      target.getContext('2d').putImageData(image, 0, 0);
    }

    const pageOf = (all, page) => all.subarray((page - 1) * CELLS, page * CELLS);

    let program = null;  // the one on the screen, null where the fragment names none
    let shown = 0;  // the page on the screen, 0 once Escape has ended the show

    function showPage(page) {
      shown = page;
      draw(canvas, pageOf(program.characters, page), pageOf(program.attributes, page));
      canvas.setAttribute('aria-label', `Sayfa ${page} / ${PAGES}, ${program.name}`);
      notice.textContent = '';
    }

    // The screen the viewer leaves, and what the page says over it.
    function showBlank(label, saying) {
      shown = 0;
      draw(canvas, new Uint8Array(CELLS).fill(BLANK), new Uint8Array(CELLS).fill(data.textAttribute));
      canvas.setAttribute('aria-label', label);
      notice.textContent = saying;
    }

    const showEnd = () => showBlank(`Boş ekran, ${program.name}`, ENDED);
    const next = () => shown !== 0 && showPage(shown % PAGES + 1);
    const previous = () => shown !== 0 && showPage((shown + PAGES - 2) % PAGES + 1);

    // The audio context is made at the first key, as browsers let a page
    // sound only after the user did something on it.
    let audio = null;

    function beep() {
      if (typeof AudioContext !== 'function') return;
      audio ??= new AudioContext();
      audio.resume().catch(() => {});
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = BELL_HZ;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + BELL_SECONDS);
    }

    // Keys held with Ctrl, Alt or Meta (but AltGr, which types characters),
    // the F-keys and Tab are the browser's, and so are Enter and Space on a
    // link; every other key is the PC's.
    function isBrowsers(event) {
      if ((event.ctrlKey || event.altKey || event.metaKey) && !event.getModifierState('AltGraph')) return true;
      if (/^F\d+$/.test(event.key) || event.key === 'Tab' || MODIFIERS.has(event.key)) return true;
      return (event.key === 'Enter' || event.key === ' ') && event.target instanceof Element &&
          event.target.closest('a') !== null;
    }

    // Once the program has ended, any key of the PC's but Escape starts it
    // again.
    document.addEventListener('keydown', (event) => {
      if (program === null || isBrowsers(event)) return;
      if (shown === 0) {
        if (event.key === 'Escape') return;
        showPage(1);
      } else {
        switch (event.key) {
          case 'ArrowDown': next(); break;
          case 'ArrowUp': previous(); break;
          case 'Escape': showEnd(); break;
          default: beep(); break;
        }
      }
      event.preventDefault();
    });

    // A click or a tap on the lower half of the screen turns to the next
    // page, on the upper half to the previous one; a swipe up to the next, a
    // swipe down to the previous. Once the program has ended, a click or a
    // tap starts it again.
    let press = null;
    canvas.addEventListener('pointerdown', (event) => {
      if (!event.isPrimary || event.button !== 0) return;
      press = {x: event.clientX, y: event.clientY};
      canvas.setPointerCapture(event.pointerId);
    });
    canvas.addEventListener('pointercancel', () => { press = null; });
    canvas.addEventListener('pointerup', (event) => {
      if (press === null || !event.isPrimary) return;
      const dx = event.clientX - press.x;
      const dy = event.clientY - press.y;
      press = null;
      const tap = Math.hypot(dx, dy) < SWIPE;
      if (shown === 0) {
        if (tap && program !== null) showPage(1);
      } else if (Math.abs(dy) >= SWIPE && Math.abs(dy) > Math.abs(dx)) {
        if (dy < 0) next(); else previous();
      } else if (tap) {
        const box = canvas.getBoundingClientRect();
        if (event.clientY >= box.top + box.height / 2) next(); else previous();
      }
    });

    // A gallery's list, each name with its program's page 1 in small, and
    // the programs' texts, in the same order.
    const links = [...document.querySelectorAll('#picker a')];
    links.forEach((link, i) => {
      draw(link.querySelector('canvas'), pageOf(programs[i].characters, 1), pageOf(programs[i].attributes, 1));
    });
    const texts = [...document.querySelectorAll('main article')];
    const title = document.title;

    // The program a gallery's fragment names: by its number, by its name or
    // by an element of its text (program-N, as the page has it without its
    // script); the first where there is no fragment, null where it names
    // none.
    function named(wanted) {
      if (wanted === '') return programs[0];
      if (/^[1-9][0-9]*$/.test(wanted)) return programs[Number(wanted) - 1] ?? null;
      const byName = programs.find((p) => p.name === wanted);
      if (byName !== undefined) return byName;
      const text = document.getElementById(wanted)?.closest('main article');
      return text ? programs[texts.indexOf(text)] : null;
    }

    // Starts the program the fragment names, or says that there is none;
    // the title names it. A page of one program shows it whatever the
    // fragment.
    function choose() {
      let wanted = location.hash.slice(1);
      try {
        wanted = decodeURIComponent(wanted);
      } catch {
        // not a fragment of this page's making: shown as it stands
      }
      program = links.length === 0 ? programs[0] : named(wanted);
      links.forEach((link, i) => {
        if (programs[i] !== program) link.removeAttribute('aria-current');
        else link.setAttribute('aria-current', 'true');
      });
      document.title = program?.name ?? title;
      if (program === null) showBlank('Boş ekran', unknown(wanted)); else showPage(1);
    }

    const chooseInView = () => {
      choose();
      window.scrollTo(0, 0);
    };
    // A link sets the fragment, which chooses; the program chosen already
    // sets none, and is started again.
    links.forEach((link, i) => {
      link.href = `#${i + 1}`;
      link.addEventListener('click', () => {
        if (link.hash === location.hash) chooseInView();
      });
    });
    window.addEventListener('hashchange', chooseInView);
    // Back and Forward show a gallery's program at the top of the page too,
    // not where the reader had scrolled.
    if (links.length > 0) history.scrollRestoration = 'manual';
    choose();
  }
})();
