/** Shared look of the account forms. */
import type { CSSProperties } from 'react';
import { Border, Functional, Radius, Surface, TextColor, withAlpha } from '../tokens';

export const authFormStyles = {
  form: { display: 'flex', flexDirection: 'column', gap: 16, margin: 0 } satisfies CSSProperties,
  card: { background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' } satisfies CSSProperties,
  separator: { height: 1, background: Border.hairline, marginLeft: 16 } satisfies CSSProperties,
  field: { display: 'flex', flexDirection: 'column', gap: 2, padding: '10px 16px 4px' } satisfies CSSProperties,
  label: { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } satisfies CSSProperties,
  input: {
    height: 36,
    fontSize: 15,
    lineHeight: '20px',
    padding: 0,
    border: 'none',
    outline: 'none',
    background: 'transparent',
    color: TextColor.primary,
    width: '100%',
    minWidth: 0,
    fontFamily: 'inherit',
  } satisfies CSSProperties,
  tabs: { display: 'flex', gap: 4 } satisfies CSSProperties,
  tab: { flex: 1, height: 32, borderRadius: 8, textAlign: 'center', justifyContent: 'center', fontSize: 15, lineHeight: '20px', fontWeight: 500 } satisfies CSSProperties,
  eye: { width: 36, height: 36, borderRadius: 8, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 } satisfies CSSProperties,
  primary: { height: 44, borderRadius: 10, fontSize: 15, lineHeight: '20px', fontWeight: 600, width: '100%' } satisfies CSSProperties,
  link: { minHeight: 44, padding: '0 8px', fontSize: 14, lineHeight: '20px', color: TextColor.secondary, textAlign: 'center' } satisfies CSSProperties,
  errorBox: {
    display: 'flex',
    gap: 8,
    borderRadius: 10,
    background: withAlpha(Functional.danger, 0.1),
    padding: 12,
    fontSize: 13,
    lineHeight: '18px',
    color: Functional.danger,
    alignItems: 'flex-start',
  } satisfies CSSProperties,
  infoBox: { background: Surface.card, borderRadius: 10, padding: 12, fontSize: 13, lineHeight: '18px', color: TextColor.secondary } satisfies CSSProperties,
  disabledOpacity: 0.5,
} as const;
