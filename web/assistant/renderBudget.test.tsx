// How much of the chat re-renders on the two hot paths: typing beside a long conversation, and a
// note being recorded. Counted with React's Profiler.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Profiler, type ComponentProps } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { ChatComposer } from './ChatComposer';
import { ChatSheet } from './ChatSheet';
import { SAMPLE_INTERVAL_MS } from './LevelMeter';
import { conversation, message } from './testing/conversationFixtures';
import { spyOnConversations } from './testing/conversationSpies';
import { installFakeMedia } from './testing/fakeMedia';

const counts = vi.hoisted(() => ({ bubbleBodies: 0, meterFromParent: 0 }));

// Every assistant bubble draws its text through MessageText, so its renders count the bubbles'.
vi.mock('./MessageText', async (importOriginal) => {
  const real = await importOriginal<typeof import('./MessageText')>();
  return {
    MessageText: (props: ComponentProps<typeof real.MessageText>) => (
      <Profiler id="bubble" onRender={() => (counts.bubbleBodies += 1)}>
        <real.MessageText {...props} />
      </Profiler>
    ),
  };
});

// A wrapper the parent renders: it runs only when the bar around the meter renders.
vi.mock('./LevelMeter', async (importOriginal) => {
  const real = await importOriginal<typeof import('./LevelMeter')>();
  return {
    ...real,
    LevelMeter: (props: ComponentProps<typeof real.LevelMeter>) => {
      counts.meterFromParent += 1;
      return <real.LevelMeter {...props} />;
    },
  };
});

beforeEach(() => {
  counts.bubbleBodies = 0;
  counts.meterFromParent = 0;
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('render budget', { timeout: 20_000 }, () => {
  it('renders no message bubble while 20 characters are typed beside 200 messages', async () => {
    const messages = Array.from({ length: 200 }, (_, i) =>
      message(`m${i}`, i % 2 ? 'assistant' : 'user', i % 2 ? `resposta **${i}**` : `pedido ${i}`),
    );
    spyOnConversations([conversation('c1', { title: 'Longa' })], messages);
    await renderPlanning(<ChatSheet isOpen onClose={() => {}} />);
    fireEvent.click(screen.getByTitle('Histórico de conversas'));
    fireEvent.click(await screen.findByText('Longa'));
    await screen.findByText('pedido 198');
    const input = screen.getByPlaceholderText('Responder pra Mavi…');
    counts.bubbleBodies = 0;
    let typed = '';
    for (const letter of 'comprar pão e leite!') {
      typed += letter;
      fireEvent.change(input, { target: { value: typed } });
    }
    expect(input).toHaveValue('comprar pão e leite!');
    expect(counts.bubbleBodies).toBe(0);
  });

  it('renders only the level meter while recording, at most once per 55 ms', async () => {
    installFakeMedia({ supportedTypes: ['audio/mp4'], bins: new Uint8Array(128).fill(120) });
    spyOnConversations();
    let commits = 0;
    await renderPlanning(
      <Profiler id="composer" onRender={() => (commits += 1)}>
        <ChatComposer />
      </Profiler>,
    );
    fireEvent.click(screen.getAllByTitle('Gravar áudio')[0]!);
    await waitFor(() => expect(screen.getAllByText('Ouvindo')[0]).toBeVisible());
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    commits = 0;
    const fromParent = counts.meterFromParent;
    const started = performance.now();
    await act(() => new Promise((resolve) => setTimeout(resolve, 1_100)));
    const elapsed = performance.now() - started;
    expect(commits).toBeGreaterThan(0);
    expect(commits).toBeLessThanOrEqual(Math.ceil(elapsed / SAMPLE_INTERVAL_MS) + 1);
    expect(counts.meterFromParent).toBe(fromParent);
  });
});
