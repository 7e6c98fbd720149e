import type { CSSProperties } from 'react';
import type { Rect } from '../types';
import type { CoachMark } from './coachMark';

const pane = (style: CSSProperties, catches: boolean): CSSProperties => ({ position: 'absolute', pointerEvents: catches ? 'auto' : 'none', ...style });

/**
 * Transparent panes around the hole (and over it while a step only explains):
 * they swallow presses in the modes "do" and "show" and let every press
 * through in mode "form".
 */
export function Panes({ hole, mark, winW, winH }: { hole: Rect; mark: CoachMark; winW: number; winH: number }) {
  const catches = mark !== 'form';
  const bottom = hole.y + hole.height;
  const right = hole.x + hole.width;
  return (
    <>
      <div data-coach-pane="top" style={pane({ left: 0, top: 0, width: winW, height: Math.max(0, hole.y) }, catches)} />
      <div data-coach-pane="bottom" style={pane({ left: 0, top: bottom, width: winW, height: Math.max(0, winH - bottom) }, catches)} />
      <div data-coach-pane="left" style={pane({ left: 0, top: hole.y, width: Math.max(0, hole.x), height: hole.height }, catches)} />
      <div data-coach-pane="right" style={pane({ left: right, top: hole.y, width: Math.max(0, winW - right), height: hole.height }, catches)} />
      {mark === 'show' ? <div data-coach-pane="hole" style={pane({ left: hole.x, top: hole.y, width: hole.width, height: hole.height }, true)} /> : null}
    </>
  );
}
