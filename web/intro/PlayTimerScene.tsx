// Pressing play on a task: the focus window appears and starts counting down.
import { AbsoluteFill, useCurrentFrame } from 'remotion';
import { introTheme as theme } from './introStyle';
import { playTimerFrame } from './introTimelines';
import { MockCursor } from './mockPieces';

function Dot({ color }: { color: string }) {
  return <span style={{ width: 8, height: 8, borderRadius: '50%', background: color, flexShrink: 0 }} />;
}

export function PlayTimerScene() {
  const at = playTimerFrame(useCurrentFrame());
  return (
    <AbsoluteFill
      style={{ background: theme.bg, padding: 28, fontFamily: 'ui-sans-serif, system-ui', color: theme.text }}
    >
      <div style={{ fontSize: 13, color: theme.textMuted, marginBottom: 12 }}>hoje</div>
      <div
        style={{
          background: theme.surface,
          border: `1px solid ${theme.line}`,
          borderRadius: 14,
          padding: 14,
        }}
      >
        <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
          <Dot color={theme.chips[0]} />
          <div style={{ flex: 1 }}>
            <div style={{ fontSize: 16 }}>Revisar relatório</div>
            <div style={{ fontSize: 12, color: theme.textMuted }}>09:00 · 25 min</div>
          </div>
          <div style={{ position: 'relative', width: 34, height: 34 }}>
            <span
              style={{
                position: 'absolute',
                inset: -8,
                borderRadius: '50%',
                background: theme.accentSoft,
                opacity: at.halo,
              }}
            />
            <span
              style={{
                position: 'absolute',
                inset: 0,
                borderRadius: '50%',
                background: theme.accent,
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
                transform: `scale(${at.buttonScale})`,
              }}
            >
              <svg width={11} height={14} viewBox="0 0 11 14" style={{ marginLeft: 3 }}>
                <path d="M0 0 L11 7 L0 14 Z" fill="#16131f" />
              </svg>
            </span>
          </div>
        </div>
        <div style={{ height: 1, background: theme.line, margin: '10px 0' }} />
        <div style={{ display: 'flex', alignItems: 'center', gap: 12, opacity: 0.55 }}>
          <Dot color={theme.chips[1]} />
          <div style={{ fontSize: 15 }}>Academia</div>
        </div>
      </div>
      <div
        style={{
          position: 'absolute',
          right: 28,
          bottom: 24,
          width: 168,
          borderRadius: 16,
          background: theme.surfaceRaised,
          border: `1px solid ${theme.line}`,
          boxShadow: '0 18px 40px rgba(0,0,0,.5)',
          padding: 14,
          boxSizing: 'border-box',
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          gap: 8,
          opacity: at.focusWindow.opacity,
          transform: `translateY(${at.focusWindow.offsetY}px) scale(${at.focusWindow.scale})`,
        }}
      >
        <div style={{ fontSize: 11, color: theme.textMuted }}>Revisar relatório</div>
        <div
          style={{
            width: 74,
            height: 74,
            borderRadius: '50%',
            border: `5px solid ${theme.accent}`,
            boxSizing: 'border-box',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontSize: 19,
            fontVariantNumeric: 'tabular-nums',
          }}
        >
          {at.time}
        </div>
      </div>
      <MockCursor
        x={at.pointer.x}
        y={at.pointer.y}
        size={22}
        opacity={at.pointer.opacity}
        fill={theme.text}
        outline={theme.bg}
      />
    </AbsoluteFill>
  );
}
