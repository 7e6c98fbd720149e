import { Children, Fragment, isValidElement, type ReactNode } from 'react';
import { Border, Radius, Surface } from '../../components/tokens';

/** Rows on one card, split by hairlines inset from the left. */
export function CardGroup({ children, inset = 16 }: { children: ReactNode; inset?: number }) {
  return (
    <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      {Children.toArray(children).map((child, i) => (
        <Fragment key={isValidElement(child) && child.key !== null ? child.key : i}>
          {i > 0 ? <div aria-hidden style={{ height: 1, marginLeft: inset, background: Border.hairline }} /> : null}
          {child}
        </Fragment>
      ))}
    </div>
  );
}
