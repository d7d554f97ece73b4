// Shows a generated program as a PC does: each page drawn cell by cell into
// the canvas, one canvas pixel a dot, from the program's screens, font and
// colours given in the page's data; Down and Up turn the pages, Escape
// leaves a black screen, any other key beeps.
'use strict';

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const GLYPH_LINES = 16;
  const PAGES = 4;
  // What the viewer leaves on the screen at the end: blanks, light grey on
  // black.
  const BLANK = 0x20;
  const LIGHT_GREY_ON_BLACK = 0x07;
  // The PC's bell: 896 Hz (the timer's divisor 533h), briefly.
  const BELL_HZ = 896;
  const BELL_SECONDS = 0.15;
  // Keys that never reach a program on their own.
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'Fn']);

  const program = JSON.parse(document.getElementById('program').textContent);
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

  const cellWidth = program.cellWidth;
  // Dot x of line l of the glyph of byte n is bit (n * 16 + l) * cellWidth + x
  // of the sheet, counted from the top bit of its first byte.
  const glyphs = bytes(program.glyphs);
  const characters = bytes(program.characters);
  const attributes = expandRuns(program.attributes);
  const colours = program.colours.map((rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff]);

  document.title = utf8(program.name);
  document.getElementById('text').textContent = utf8(program.text);
  const canvas = document.getElementById('screen');
  canvas.width = COLUMNS * cellWidth;
  canvas.height = ROWS * GLYPH_LINES;
  const context = canvas.getContext('2d');
  const image = context.createImageData(canvas.width, canvas.height);

  // Draws a screen of 80 x 25 cells, each its glyph in its attribute's
  // foreground colour (bits 0-3) on its background (bits 4-6).
  function draw(chars, attrs) {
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
    context.putImageData(image, 0, 0);
  }

  let shown = 1;  // the page on the screen, 0 once Escape has ended the show

  function showPage(page) {
    shown = page;
    const cells = (all) => all.subarray((page - 1) * CELLS, page * CELLS);
    draw(cells(characters), cells(attributes));
  }

  function showEnd() {
    shown = 0;
    draw(new Uint8Array(CELLS).fill(BLANK), new Uint8Array(CELLS).fill(LIGHT_GREY_ON_BLACK));
  }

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

  document.addEventListener('keydown', (event) => {
    if (shown === 0 || MODIFIERS.has(event.key)) return;
    switch (event.key) {
      case 'ArrowDown': showPage(shown % PAGES + 1); break;
      case 'ArrowUp': showPage((shown + PAGES - 2) % PAGES + 1); break;
      case 'Escape': showEnd(); break;
      default: beep(); return;
    }
    event.preventDefault();
  });

  // Shows the canvas as large as the window allows in whole multiples of
  // its pixels, counted in the display's own pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(innerWidth / canvas.width, innerHeight / canvas.height) * ratio));
    canvas.style.width = `${(canvas.width * scale) / ratio}px`;
    canvas.style.height = `${(canvas.height * scale) / ratio}px`;
  }

  window.addEventListener('resize', fit);
  fit();
  showPage(1);
})();
