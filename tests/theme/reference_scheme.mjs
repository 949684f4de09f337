// Prints what the reference Material colour implementation computes, as JSON, for the
// theme test to compare the C++ port with.
//
//   node reference_scheme.mjs PREFIX schemes   every dynamic colour of a set of schemes
//   node reference_scheme.mjs PREFIX fixture   the offline fixture (reference_fixture.json)
//
// PREFIX is the folder @material/material-color-utilities was installed into with
// `npm ci --prefix PREFIX`.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [prefix, mode = 'schemes'] = process.argv.slice(2);
if (!prefix || !['schemes', 'fixture'].includes(mode)) {
  console.error('usage: node reference_scheme.mjs PREFIX [schemes|fixture]');
  process.exit(2);
}
const packageDir = path.join(prefix, 'node_modules', '@material', 'material-color-utilities');
const version = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8')).version;
const mcu = await import(pathToFileURL(path.join(packageDir, 'index.js')).href);
const {Contrast, DynamicColor, Hct, MaterialDynamicColors, SchemeTonalSpot, TonalPalette} = mcu;

const hex = (argb) => (argb >>> 0).toString(16).padStart(8, '0');

// Every DynamicColor the package defines, found rather than listed, so that a role the
// port lacks shows up as missing instead of going unchecked.
const dynamicColors = Object.values(MaterialDynamicColors).filter((v) => v instanceof DynamicColor);

function schemeEntry(seed, isDark, contrastLevel) {
  const scheme = new SchemeTonalSpot(Hct.fromInt(seed), isDark, contrastLevel);
  const roles = {};
  for (const color of dynamicColors) roles[color.name] = hex(color.getArgb(scheme));
  return {seed: hex(seed), isDark, contrastLevel, roles};
}

if (mode === 'schemes') {
  // The brand seed first; the others reach hues, chromas and tones where the solver's
  // gamut search, the tone-delta pairs and the 50..60 tone band take other branches.
  const seeds = [
    0xff1a237e, 0xff3949ab, 0xff00bfa5, 0xff64ffda, 0xff6750a4, 0xffff0000, 0xffffeb3b,
    0xff00ff00, 0xff0000ff, 0xff000000, 0xffffffff, 0xff808080, 0xff8b4513, 0xffe91e63,
  ];
  const contrastLevels = [-1.0, -0.5, 0.0, 0.25, 0.5, 0.75, 1.0];
  const schemes = [];
  for (const seed of seeds)
    for (const isDark of [false, true])
      for (const contrastLevel of contrastLevels) schemes.push(schemeEntry(seed, isDark, contrastLevel));
  console.log(JSON.stringify({version, schemes}));
} else {
  const hctColors = [
    0xff1a237e, 0xff3949ab, 0xff00bfa5, 0xff64ffda, 0xff121212, 0xffffffff, 0xff000000,
    0xffff0000, 0xff00ff00, 0xff0000ff, 0xff6750a4, 0xff7f7f7f, 0xfffeeb3b, 0xff01020a,
  ];
  const hct = hctColors.map((argb) => {
    const h = Hct.fromInt(argb);
    return {argb: hex(argb), hue: h.hue, chroma: h.chroma, tone: h.tone};
  });
  // In gamut, out of gamut (the bisection path), grey, and the tone extremes.
  const solveCases = [
    [282.4, 36, 40], [282.4, 36, 90], [282.4, 120, 50], [0, 0, 50], [27.4, 113, 53],
    [142.1, 108, 88], [264.3, 87, 32], [109.8, 80, 95], [200, 200, 0.00005], [200, 200, 99.99995],
    [359.99, 48, 12], [-30, 20, 60], [725, 20, 60], [25, 84, 40], [60.7, 24, 80],
  ];
  const solve = solveCases.map(([hue, chroma, tone]) => {
    const h = Hct.from(hue, chroma, tone);
    return {hue, chroma, tone, argb: hex(h.toInt())};
  });
  const seedHct = Hct.fromInt(0xff1a237e);
  const tones = [0, 4, 5, 6, 10, 12, 17, 20, 22, 24, 25, 30, 35, 40, 49.6, 50, 60, 70, 80, 87,
    90, 92, 94, 95, 96, 98, 99, 100];
  const scheme = new SchemeTonalSpot(seedHct, false, 0.0);
  const palettes = {
    primary: scheme.primaryPalette, secondary: scheme.secondaryPalette,
    tertiary: scheme.tertiaryPalette, neutral: scheme.neutralPalette,
    neutralVariant: scheme.neutralVariantPalette, error: scheme.errorPalette,
    fromSeed: TonalPalette.fromInt(0xff1a237e),
  };
  const paletteEntries = Object.entries(palettes).map(([name, p]) => ({
    name, hue: p.hue, chroma: p.chroma, keyColor: hex(p.keyColor.toInt()),
    tones: Object.fromEntries(tones.map((t) => [String(t), hex(p.tone(t))])),
  }));
  const contrastCases = [[40, 98], [90, 6], [0, 100], [50, 50], [12.5, 87.25]];
  const contrast = contrastCases.map(([a, b]) => ({a, b, ratio: Contrast.ratioOfTones(a, b)}));
  // 49.6 against 21: neither way reaches it and black is only slightly better, so white stays.
  const towards = [[50, 4.5], [98, 7], [6, 3], [90, 21], [10, 21], [60, 1], [49.6, 21]];
  const reach = towards.map(([tone, ratio]) => ({
    tone, ratio, lighter: Contrast.lighter(tone, ratio), darker: Contrast.darker(tone, ratio),
    foreground: DynamicColor.foregroundTone(tone, ratio),
  }));
  console.log(JSON.stringify({
    generator: `node reference_scheme.mjs PREFIX fixture, @material/material-color-utilities ${version}`,
    hct, solve, palettes: paletteEntries, contrast, reach,
    schemes: [schemeEntry(0xff1a237e, false, 0.0), schemeEntry(0xff1a237e, true, 0.0)],
  }, null, 1));
}
