import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { RecorderFrame } from './RecorderFrame';
import type { RecorderState, VoiceRecorder } from './useVoiceRecorder';

function recorder(state: RecorderState): VoiceRecorder {
  return {
    state,
    start: vi.fn(async () => {}),
    stop: vi.fn(),
    cancel: vi.fn(),
    sampleLevels: (n) => new Array(n).fill(0),
  };
}

function frame(state: RecorderState) {
  const current = recorder(state);
  const view = render(
    <RecorderFrame recorder={current} className="outer" innerClassName="inner">
      <input aria-label="Mensagem" />
    </RecorderFrame>,
  );
  const [controls, bar] = [...(view.container.firstElementChild?.children ?? [])] as HTMLElement[];
  return { current, view, controls: controls!, bar: bar! };
}

describe('RecorderFrame', () => {
  it('shows the controls and hides the bar while idle', () => {
    const { controls, bar, view } = frame('idle');
    expect(view.container.firstElementChild).toHaveClass('outer');
    expect(controls).toHaveClass('inner');
    expect(bar).toHaveClass('inner');
    expect(controls.style.opacity).toBe('1');
    expect(bar.style.opacity).toBe('0');
    expect(bar).toHaveAttribute('inert');
    expect(controls.style.transition).toContain('360ms cubic-bezier(.22,.9,.24,1)');
  });

  it('swaps to the bar while recording; its buttons cancel and send without taking the focus', async () => {
    const user = userEvent.setup({ delay: null });
    const { controls, bar, current } = frame('recording');
    expect(controls.style.opacity).toBe('0');
    expect(controls.style.transform).toBe('scale(0.98)');
    expect(controls.style.pointerEvents).toBe('none');
    expect(bar.style.opacity).toBe('1');
    expect(screen.getByText('Ouvindo')).toBeInTheDocument();
    screen.getByLabelText('Mensagem').focus();
    await user.click(screen.getByRole('button', { name: 'Cancelar gravação' }));
    await user.click(screen.getByRole('button', { name: 'Enviar' }));
    expect(current.cancel).toHaveBeenCalledTimes(1);
    expect(current.stop).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText('Mensagem')).toHaveFocus();
  });

  it('shows the busy bar with inactive buttons while transcribing', () => {
    frame('transcribing');
    expect(screen.getByText('Transcrevendo')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Cancelar gravação' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Enviar' })).toBeDisabled();
    expect(screen.getByTitle('Cancelar')).toBeInTheDocument();
  });
});
