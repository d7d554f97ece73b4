// Shows generated programs as a PC does: each page drawn cell by cell into
// the canvas, one canvas pixel a dot, from the program's screens and the
// font and colours given in the page's data. Down and Up, or a click, a tap
// or a swipe on the screen, turn the pages; Escape leaves a black screen;
// any other key beeps, but for the browser's own shortcuts. A gallery holds
// several programs, and the address's fragment (#2, or #NAME.COM) chooses
// the one on the screen.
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

  const data = JSON.parse(document.getElementById('programs').textContent);
  const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const utf8 = (base64) => new TextDecoder().decode(bytes(base64));

  // The attribute bytes of the pages, given as pairs of an attribute and the
  // number of cells in a row that have it.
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
  // Dot x of line l of the glyph of byte n is bit (n * 16 + l) * cellWidth + x
  // of the sheet, counted from the top bit of its first byte.
  const glyphs = bytes(data.glyphs);
  const colours = data.colours.map((rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff]);
  const programs = data.programs.map((program) => ({
    name: utf8(program.name),
    characters: bytes(program.characters),
    attributes: expandRuns(program.attributes),
  }));

  const root = document.documentElement;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const image = new ImageData(COLUMNS * cellWidth, ROWS * GLYPH_LINES);

  // Gives a canvas the size of a screen, once: setting its size clears it
  // and makes its memory anew.
  function sizeForScreen(target) {
    target.width = image.width;
    target.height = image.height;
  }
  sizeForScreen(canvas);

  // Draws a screen of 80 x 25 cells into the canvas target, of a screen's
  // size, each its glyph in its attribute's foreground colour (bits 0-3) on
  // its background (bits 4-6).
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

  let program = programs[0];  // the one on the screen
  let shown = 1;  // the page on the screen, 0 once Escape has ended the show

  function showPage(page) {
    shown = page;
    draw(canvas, pageOf(program.characters, page), pageOf(program.attributes, page));
    canvas.setAttribute('aria-label', `Sayfa ${page} / ${PAGES}, ${program.name}`);
  }

  function showEnd() {
    shown = 0;
    draw(canvas, new Uint8Array(CELLS).fill(BLANK), new Uint8Array(CELLS).fill(data.textAttribute));
    canvas.setAttribute('aria-label', `Boş ekran, ${program.name}`);
  }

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

  document.addEventListener('keydown', (event) => {
    if (shown === 0 || isBrowsers(event)) return;
    switch (event.key) {
      case 'ArrowDown': next(); break;
      case 'ArrowUp': previous(); break;
      case 'Escape': showEnd(); break;
      default: beep(); break;
    }
    event.preventDefault();
  });

  // A click or a tap on the lower half of the screen turns to the next
  // page, on the upper half to the previous one; a swipe up to the next, a
  // swipe down to the previous.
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
    if (Math.abs(dy) >= SWIPE && Math.abs(dy) > Math.abs(dx)) {
      if (dy < 0) next(); else previous();
    } else if (Math.hypot(dx, dy) < SWIPE) {
      const box = canvas.getBoundingClientRect();
      if (event.clientY >= box.top + box.height / 2) next(); else previous();
    }
  });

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
    canvas.style.marginLeft = `${Math.floor((width - canvas.width * scale) / 2) / ratio}px`;
  }

  // A gallery's list: each program's page 1 in small, its link choosing it
  // by its number.
  const links = [...document.querySelectorAll('#picker a')];
  links.forEach((link, i) => {
    const picture = document.createElement('canvas');
    picture.setAttribute('aria-hidden', 'true');
    sizeForScreen(picture);
    draw(picture, pageOf(programs[i].characters, 1), pageOf(programs[i].attributes, 1));
    link.prepend(picture);
    link.href = `#${i + 1}`;
  });

  // Shows page 1 of the program the fragment names, by its number (or the
  // anchor of its text, program-N) or its name; of the first for any other
  // fragment.
  function choose() {
    let wanted = '';
    try {
      wanted = decodeURIComponent(location.hash.slice(1));
    } catch {
      // not a fragment of this page's making
    }
    const number = /^(?:program-)?([1-9][0-9]*)$/.exec(wanted);
    const index = number ? Number(number[1]) - 1 : programs.findIndex((p) => p.name === wanted);
    program = programs[index] ?? programs[0];
    links.forEach((link, i) => {
      if (programs[i] === program) link.setAttribute('aria-current', 'true'); else link.removeAttribute('aria-current');
    });
    showPage(1);
  }

  window.addEventListener('hashchange', () => {
    choose();
    window.scrollTo(0, 0);
  });
  window.addEventListener('resize', fit);
  root.classList.add('running');
  stage.hidden = false;
  choose();
  fit();
})();
