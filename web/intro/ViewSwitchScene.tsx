// The list turning into the grid through the view switch, then the grid widening to three days.
import { AbsoluteFill, useCurrentFrame } from 'remotion';
import { introTheme as theme, sansFont } from './introStyle';
import { viewSwitchFrame } from './introTimelines';
import { MockComposer, MockCursor, MockGridView, MockHeader, MockListView, MockSidebar } from './mockPieces';

export function ViewSwitchScene() {
  const at = viewSwitchFrame(useCurrentFrame());
  return (
    <AbsoluteFill
      style={{ background: '#0a0d15', opacity: at.opacity, fontFamily: sansFont, color: theme.text }}
    >
      <AbsoluteFill style={{ transform: `scale(${at.zoom})`, transformOrigin: '582px 23px' }}>
        <MockSidebar />
        <MockHeader
          threeDays={at.threeDays}
          showsGrid={at.showsGrid}
          switchRing={at.switchRing}
          dayCountRing={at.dayCountRing}
        />
        <div style={{ position: 'absolute', left: 164, right: 16, top: 46, bottom: 14, overflow: 'hidden' }}>
          {at.showsGrid ? <MockGridView days={at.threeDays ? 3 : 1} /> : <MockListView />}
        </div>
        <MockComposer />
        <MockCursor
          x={at.pointer.x}
          y={at.pointer.y}
          size={15}
          opacity={at.pointer.opacity}
          scale={at.pointer.scale}
        />
      </AbsoluteFill>
    </AbsoluteFill>
  );
}
