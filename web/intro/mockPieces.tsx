// Small drawn stand-ins for the planner's parts, in pixels of the 640 x 360 composition.
import type { CSSProperties, ReactNode } from 'react';
import { displayFont, introTheme as theme } from './introStyle';

const chip = (index: 0 | 1 | 2) => theme.chips[index];

export function MockCheckCircle({ size = 12 }: { size?: number }) {
  return (
    <span
      style={{
        width: size,
        height: size,
        borderRadius: '50%',
        border: `1px solid ${theme.textMuted}`,
        flexShrink: 0,
        display: 'inline-block',
      }}
    />
  );
}

function Dot({ color, size = 5 }: { color: string; size?: number }) {
  return (
    <span
      style={{
        width: size,
        height: size,
        borderRadius: '50%',
        background: color,
        flexShrink: 0,
        display: 'inline-block',
      }}
    />
  );
}

export function MockSectionHeader({ label, count }: { label: string; count?: string }) {
  return (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 5,
        marginTop: 12,
        fontSize: 8.5,
        color: theme.textMuted,
      }}
    >
      <span style={{ letterSpacing: 0.6 }}>{label.toUpperCase()}</span>
      {count && <span style={{ fontSize: 8, color: '#5b6479' }}>{count}</span>}
      <span style={{ marginLeft: 'auto', color: '#4a5266' }}>⌄</span>
    </div>
  );
}

function SidebarRow({ title, meta }: { title: string; meta: string }) {
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 6, marginTop: 7 }}>
      <MockCheckCircle size={10} />
      <div style={{ minWidth: 0 }}>
        <div
          style={{
            fontSize: 9.5,
            color: theme.text,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {title}
        </div>
        <div style={{ fontSize: 8, color: theme.textMuted }}>{meta}</div>
      </div>
    </div>
  );
}

export function MockSidebar() {
  return (
    <div
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        bottom: 0,
        width: 150,
        borderRight: `1px solid ${theme.line}`,
        padding: '14px 12px',
        boxSizing: 'border-box',
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 7 }}>
        <span
          style={{
            width: 16,
            height: 16,
            borderRadius: '50%',
            background: 'radial-gradient(circle at 32% 30%, #d7c9fb, #8f7bd8 62%, #5b4b9c)',
          }}
        />
        <span style={{ fontFamily: displayFont, fontSize: 13, color: theme.text }}>Velunta</span>
      </div>
      <MockSectionHeader label="Para depois" />
      <div style={{ marginTop: 8, fontSize: 9, color: theme.textMuted, textAlign: 'center' }}>
        + Nova tarefa
      </div>
      <MockSectionHeader label="Atrasadas" count="2" />
      <div
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 5,
          marginTop: 8,
          fontSize: 9,
          color: theme.text,
        }}
      >
        <Dot color={chip(2)} />
        <span>Trabalho</span>
        <span style={{ marginLeft: 'auto', color: theme.textMuted, fontSize: 8 }}>0/2</span>
      </div>
      <SidebarRow title="Ajustes finos" meta="09:00 • 60min" />
      <SidebarRow title="Versão pro Windows" meta="10:00 • 90min" />
    </div>
  );
}

const pill: CSSProperties = {
  position: 'absolute',
  top: 12,
  height: 22,
  borderRadius: 999,
  border: `1px solid ${theme.line}`,
  background: 'rgba(30,38,55,0.5)',
  boxSizing: 'border-box',
  display: 'flex',
  alignItems: 'center',
  fontSize: 9.5,
  color: theme.text,
};

export function MockSegment({ label, width, active }: { label: string; width: number; active: boolean }) {
  return (
    <span
      style={{
        width,
        height: '100%',
        borderRadius: 999,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        color: active ? '#ffffff' : theme.textMuted,
        background: active ? 'rgba(64,76,104,0.85)' : 'transparent',
      }}
    >
      {label}
    </span>
  );
}

/** A ring 5 px outside a control, to point at it. */
export function MockHighlightRing({
  left,
  width,
  opacity,
}: {
  left: number;
  width: number;
  opacity: number;
}) {
  return (
    <span
      style={{
        position: 'absolute',
        left: left - 5,
        top: 12 - 5,
        width: width + 10,
        height: 22 + 10,
        borderRadius: 999,
        border: `1.5px solid ${theme.accent}`,
        boxSizing: 'border-box',
        opacity,
      }}
    />
  );
}

interface MockHeaderProps {
  threeDays: boolean;
  showsGrid: boolean;
  switchRing: number;
  dayCountRing: number;
}

export function MockHeader({ threeDays, showsGrid, switchRing, dayCountRing }: MockHeaderProps) {
  return (
    <>
      <div
        style={{
          position: 'absolute',
          left: 164,
          top: 13,
          fontFamily: displayFont,
          fontSize: 16,
          color: theme.text,
        }}
      >
        {threeDays ? '31 de jul. – 2 de ago.' : 'sexta-feira, 31 de julho'}
      </div>
      <div style={{ ...pill, left: 404, width: 40, justifyContent: 'space-around', color: theme.textMuted }}>
        <span>‹</span>
        <span>›</span>
      </div>
      <div style={{ ...pill, left: 452, width: 52, justifyContent: 'center', gap: 3 }}>
        <span>{threeDays ? '3 dias' : '1 dia'}</span>
        <span style={{ fontSize: 7, color: theme.textMuted }}>⌄</span>
      </div>
      <div style={{ ...pill, left: 512, width: 96 }}>
        <MockSegment label="Lista" width={40} active={!showsGrid} />
        <MockSegment label="Calendário" width={56} active={showsGrid} />
      </div>
      <div
        style={{
          position: 'absolute',
          left: 618,
          top: 17,
          fontSize: 11,
          lineHeight: '12px',
          color: theme.textMuted,
        }}
      >
        ⋮
      </div>
      <MockHighlightRing left={512} width={96} opacity={switchRing} />
      <MockHighlightRing left={452} width={52} opacity={dayCountRing} />
    </>
  );
}

export function MockPeriodHeader({ label, count }: { label: string; count: string }) {
  return (
    <div
      style={{
        display: 'flex',
        gap: 6,
        marginTop: 10,
        fontSize: 8.5,
        color: theme.textMuted,
        letterSpacing: 0.6,
      }}
    >
      <span>{label}</span>
      <span style={{ color: '#5b6479' }}>{count}</span>
    </div>
  );
}

export function MockTaskRow({
  title,
  meta,
  chipIndex,
}: {
  title: string;
  meta: string;
  chipIndex: 0 | 1 | 2;
}) {
  return (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        padding: '6px 0',
        borderBottom: `1px solid ${theme.line}`,
      }}
    >
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 11.5, color: theme.text }}>{title}</div>
        <div
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 5,
            marginTop: 2,
            fontSize: 9,
            color: theme.textMuted,
          }}
        >
          <Dot color={chip(chipIndex)} />
          <span>{meta}</span>
        </div>
      </div>
      <MockCheckCircle />
    </div>
  );
}

export function MockListView() {
  return (
    <div>
      <MockPeriodHeader label="MANHÃ" count="2" />
      <MockTaskRow title="Ajustes finos" meta="09:00 → 10:00 · Trabalho" chipIndex={2} />
      <MockTaskRow title="Versão pro Windows do app" meta="10:00 → 11:30 · Trabalho" chipIndex={2} />
      <MockPeriodHeader label="TARDE" count="0" />
      <div
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 6,
          padding: '6px 0',
          fontSize: 9.5,
          color: theme.textMuted,
        }}
      >
        <span
          style={{
            width: 13,
            height: 13,
            borderRadius: '50%',
            border: `1px solid ${theme.line}`,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontSize: 9,
          }}
        >
          +
        </span>
        <span>Adicionar tarefa</span>
      </div>
      <MockPeriodHeader label="NOITE" count="1" />
      <MockTaskRow title="Arrumar mala pra viagem" meta="20:00 → 21:00 · Pessoal" chipIndex={1} />
    </div>
  );
}

const HOUR_HEIGHT = 34;
const HOURS = ['14h', '15h', '16h', '17h', '18h'];
const DAY_LABELS = ['sex 31', 'sáb 1', 'dom 2'];

function GridColumn({ label, first, children }: { label: string; first: boolean; children?: ReactNode }) {
  return (
    <div style={{ flex: 1, minWidth: 0, borderLeft: `1px solid ${theme.line}` }}>
      <div
        style={{
          height: 22,
          fontSize: 9,
          lineHeight: '22px',
          textAlign: 'center',
          color: first ? theme.text : theme.textMuted,
        }}
      >
        {label}
      </div>
      <div style={{ position: 'relative', height: HOURS.length * HOUR_HEIGHT }}>
        {HOURS.map((hour, index) => (
          <div
            key={hour}
            style={{
              position: 'absolute',
              left: 0,
              right: 0,
              top: index * HOUR_HEIGHT,
              borderTop: `1px solid ${theme.line}`,
            }}
          />
        ))}
        {children}
      </div>
    </div>
  );
}

export function MockGridView({ days }: { days: 1 | 3 }) {
  return (
    <div style={{ display: 'flex', height: '100%' }}>
      <div style={{ width: 22, paddingTop: 22 }}>
        {HOURS.map((hour) => (
          <div key={hour} style={{ height: HOUR_HEIGHT, fontSize: 7.5, color: theme.textMuted }}>
            {hour}
          </div>
        ))}
      </div>
      {DAY_LABELS.slice(0, days).map((label, index) => (
        <GridColumn key={label} label={label} first={index === 0}>
          {index === 0 && (
            <>
              <div
                style={{
                  position: 'absolute',
                  top: 40,
                  height: 44,
                  left: 4,
                  right: 4,
                  borderLeft: `2px solid ${chip(1)}`,
                  background: 'rgba(79,154,224,0.22)',
                  borderRadius: 4,
                  padding: '4px 6px',
                  boxSizing: 'border-box',
                  fontSize: 9,
                  color: theme.text,
                }}
              >
                <div>Arrumar mala…</div>
                <div style={{ fontSize: 8, color: theme.textMuted }}>20:00 – 21:00</div>
              </div>
              <div
                style={{
                  position: 'absolute',
                  top: 104,
                  left: 0,
                  right: 0,
                  height: 1,
                  background: '#e05a5a',
                }}
              >
                <span
                  style={{
                    position: 'absolute',
                    left: -2.5,
                    top: -2,
                    width: 5,
                    height: 5,
                    borderRadius: '50%',
                    background: '#e05a5a',
                  }}
                />
              </div>
            </>
          )}
        </GridColumn>
      ))}
    </div>
  );
}

export function MockComposer() {
  return (
    <div
      style={{
        position: 'absolute',
        right: 16,
        bottom: 12,
        width: 190,
        height: 30,
        borderRadius: 999,
        background: 'rgba(22,29,46,0.9)',
        border: `1px solid ${theme.line}`,
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        padding: '0 6px 0 12px',
        fontSize: 9.5,
        color: theme.textMuted,
      }}
    >
      <span style={{ flex: 1 }}>Descarregue aqui…</span>
      <span style={{ width: 16, height: 16, borderRadius: '50%', background: 'rgba(233,236,243,0.08)' }} />
      <span
        style={{
          width: 18,
          height: 18,
          borderRadius: '50%',
          background: theme.accent,
          color: '#16131f',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          fontSize: 10,
        }}
      >
        ↑
      </span>
    </div>
  );
}

export const POINTER_PATH = 'M5 2l14 8.5-6.2 1.2 3.3 6.6-2.6 1.3-3.3-6.6-4 3.4z';

/** The pointer arrow with its tip at (x, y). */
export function MockCursor({
  x,
  y,
  size,
  opacity,
  scale = 1,
  fill = '#ffffff',
  outline = '#0a0d15',
}: {
  x: number;
  y: number;
  size: number;
  opacity: number;
  scale?: number;
  fill?: string;
  outline?: string;
}) {
  // The path's tip sits at (5, 2) of its 24 x 24 box.
  const unit = size / 24;
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      style={{
        position: 'absolute',
        left: x - 5 * unit,
        top: y - 2 * unit,
        opacity,
        transform: `scale(${scale})`,
        transformOrigin: `${5 * unit}px ${2 * unit}px`,
        overflow: 'visible',
      }}
    >
      <path d={POINTER_PATH} fill={fill} stroke={outline} strokeWidth={1.5 / unit} strokeLinejoin="round" />
    </svg>
  );
}
