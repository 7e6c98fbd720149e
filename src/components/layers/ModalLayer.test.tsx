// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ModalLayer } from './ModalLayer';
import { useOutsideClose } from './useOutsideClose';

afterEach(cleanup);

const press = (type: 'keydown' | 'keyup') => act(() => void window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', cancelable: true })));
const escape = () => {
  press('keydown');
  press('keyup');
};

/** A picker that closes on Escape, as the shared pickers do. */
function Picker() {
  const [open, setOpen] = useState(true);
  useOutsideClose(open, () => true, () => setOpen(false));
  return <output data-testid="picker">{open ? 'open' : 'closed'}</output>;
}

describe('Escape in a modal layer', () => {
  it('closes an open picker first and the layer only on the next Escape', () => {
    const close = vi.fn();
    const view = render(
      <ModalLayer onRequestClose={close}>
        <Picker />
      </ModalLayer>,
    );
    escape();
    expect(view.getByTestId('picker').textContent).toBe('closed');
    expect(close).not.toHaveBeenCalled();
    escape();
    expect(close).toHaveBeenCalledTimes(1);
  });

  it('closes only the layer opened last, e.g. a date picker above a form', () => {
    const outer = vi.fn();
    const inner = vi.fn();
    const layers = (both: boolean) => (
      <ModalLayer onRequestClose={outer}>{both ? <ModalLayer onRequestClose={inner}>x</ModalLayer> : null}</ModalLayer>
    );
    const view = render(layers(false));
    view.rerender(layers(true));
    escape();
    expect([outer.mock.calls.length, inner.mock.calls.length]).toEqual([0, 1]);
  });
});
