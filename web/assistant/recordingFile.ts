// The file name a recording is uploaded under follows its format, so the backend can decode it.
export type RecordingExtension = 'mp4' | 'ogg' | 'wav' | 'webm';

export function recordingExtension(mimeType: string): RecordingExtension {
  const type = mimeType.toLowerCase();
  if (type.includes('mp4') || type.includes('mpeg') || type.includes('m4a')) return 'mp4';
  if (type.includes('ogg')) return 'ogg';
  if (type.includes('wav')) return 'wav';
  return 'webm';
}

export function recordingFileName(mimeType: string): string {
  return `recording.${recordingExtension(mimeType)}`;
}
