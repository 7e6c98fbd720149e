// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { Dialog } from './Dialog';

afterEach(cleanup);

/** A confirmation that acts and closes, as the app's delete and create dialogs do. */
function Confirm({ onAct }: { onAct: () => void }) {
  const [open, setOpen] = useState(true);
  return (
    <Dialog visible={open} onDismiss={() => setOpen(false)} label="Delete">
      <button
        type="button"
        onClick={() => {
          onAct();
          setOpen(false);
        }}
      >
        Delete
      </button>
    </Dialog>
  );
}

describe('a dialog on its way out', () => {
  it('takes no press: its confirm button acts once', () => {
    let acted = 0;
    const view = render(<Confirm onAct={() => (acted += 1)} />);
    const button = view.getByRole('button', { name: 'Delete', hidden: true });
    act(() => button.click());
    // The card fades out with its last content; a second press lands on it meanwhile.
    expect(button.isConnected).toBe(true);
    act(() => button.click());
    expect(acted).toBe(1);
  });
});
