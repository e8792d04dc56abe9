import type { ComponentType } from 'react';
import { PlayTimerScene } from './PlayTimerScene';
import { ViewSwitchScene } from './ViewSwitchScene';

export interface IntroSlide {
  key: string;
  animation: ComponentType;
  title: string;
  body: string;
}

export const introSlides: readonly IntroSlide[] = [
  {
    key: 'view-switch',
    animation: ViewSwitchScene,
    title: 'Alterne entre visão de Lista e calendário',
    body: 'Os botões ficam no topo da tela, ao lado do seletor de quantos dias você quer enxergar de uma vez.',
  },
  {
    key: 'play-timer',
    animation: PlayTimerScene,
    title: 'Aperte o play na tarefa para abrir o timer',
    body: 'A janela fica por cima de tudo enquanto você executa, para o foco não depender de lembrar dela.',
  },
];
