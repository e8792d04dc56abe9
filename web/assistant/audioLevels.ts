// Loudness levels for the recorder's meter, from an analyser's byte frequency bins (0..255).
// Only the lower two thirds of the bins carry speech; they are split evenly among the levels.
const SPEECH_SHARE = 0.66;
const GAIN = 1.7;

export function levelsFromBins(bins: ArrayLike<number>, count: number): number[] {
  const span = Math.max(count, Math.floor(bins.length * SPEECH_SHARE));
  const perLevel = Math.max(1, Math.floor(span / count));
  return Array.from({ length: count }, (_, level) => {
    let sum = 0;
    for (let bin = level * perLevel; bin < level * perLevel + perLevel; bin += 1) sum += bins[bin] ?? 0;
    return Math.min(1, (sum / perLevel / 255) * GAIN);
  });
}
