import { Thumbnail } from '@remotion/player';
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { IntroCarousel } from './IntroCarousel';
import { INTRO_FPS, INTRO_FRAMES, INTRO_HEIGHT, INTRO_WIDTH } from './introStyle';
import { PlayTimerScene } from './PlayTimerScene';
import { ViewSwitchScene } from './ViewSwitchScene';

const button = (name: string) => screen.getByRole('button', { name });

describe('the carousel', () => {
  it('"Próximo" moves on, "Entendi" ends it once', () => {
    const onDone = vi.fn();
    render(<IntroCarousel onDone={onDone} />);
    expect(screen.getByRole('heading')).toHaveTextContent('Alterne entre visão de Lista e calendário');
    fireEvent.click(button('Próximo'));
    expect(onDone).not.toHaveBeenCalled();
    expect(screen.getByRole('heading')).toHaveTextContent('Aperte o play na tarefa para abrir o timer');
    expect(screen.queryByRole('button', { name: 'Pular' })).toBeNull();
    fireEvent.click(button('Entendi'));
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it('"Pular" ends it from the first slide, and a new opening starts at the first slide', () => {
    const onDone = vi.fn();
    const first = render(<IntroCarousel onDone={onDone} />);
    fireEvent.click(button('Próximo'));
    first.unmount();
    render(<IntroCarousel onDone={onDone} />);
    expect(screen.getByRole('heading')).toHaveTextContent('Alterne entre visão de Lista e calendário');
    fireEvent.click(button('Pular'));
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it('moves the window from the backdrop only, never from the card', () => {
    render(<IntroCarousel onDone={() => {}} />);
    const card = screen.getByRole('dialog');
    expect(card).toHaveAttribute('data-velunta-drag-region', 'false');
    expect(card.parentElement).toHaveAttribute('data-velunta-drag-region', 'true');
  });
});

describe('the scenes', () => {
  const frameOf = (component: typeof ViewSwitchScene, frame: number) =>
    render(
      <Thumbnail
        component={component}
        frameToDisplay={frame}
        durationInFrames={INTRO_FRAMES}
        compositionWidth={INTRO_WIDTH}
        compositionHeight={INTRO_HEIGHT}
        fps={INTRO_FPS}
      />,
    ).container;

  it.each([
    [67, '25:00'],
    [128, '24:57'],
  ])('the focus window shows %s at frame %i', (frame, time) => {
    expect(frameOf(PlayTimerScene, frame)).toHaveTextContent(time);
  });

  it.each([
    [60, '1 dia', 'sexta-feira, 31 de julho'],
    [98, '3 dias', '31 de jul. – 2 de ago.'],
  ])('the header at frame %i reads "%s"', (frame, count, title) => {
    const scene = frameOf(ViewSwitchScene, frame);
    expect(scene).toHaveTextContent(count);
    expect(scene).toHaveTextContent(title);
  });
});
