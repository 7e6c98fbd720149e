/** The task row's fixed look, as class rules: a screen draws dozens of rows at once. */
import { plainButton } from '../components/motion';
import { declarations, installStyleSheet } from '../components/styleSheet';
import { Functional, Inset, Radius, Surface, TextColor, withAlpha } from '../components/tokens';

export const rowClass = {
  row: 'velmarind-task-row',
  check: 'velmarind-task-row-check',
  body: 'velmarind-task-row-body',
  title: 'velmarind-task-row-title',
  meta: 'velmarind-task-row-meta',
  metaText: 'velmarind-task-row-meta-text',
  xp: 'velmarind-task-row-xp',
  flash: 'velmarind-task-row-flash',
} as const;

const c = rowClass;

installStyleSheet(
  'task-row',
  `.${c.row} { position: relative; display: flex; flex-wrap: wrap; align-items: flex-start; gap: 4px; min-height: 56px; box-sizing: border-box;
  padding: ${Inset.row}px ${Inset.card}px ${Inset.row}px 4px; border-radius: ${Radius.card}px; background: ${Surface.card}; }
.${c.row}[data-grouped] { border-radius: 0; }
.${c.row}:hover { background: ${Surface.hover}; }
.${c.check} { width: 44px; height: 20px; display: flex; align-items: center; justify-content: center; flex-shrink: 0; }
.${c.body} { ${declarations(plainButton)}
  flex: 1 1 200px; min-width: 0; display: flex; flex-direction: column; gap: 2px; padding: 0 0 0 4px; }
.${c.title} { font-size: 15px; line-height: 20px; color: ${TextColor.primary}; display: -webkit-box; -webkit-line-clamp: 2; -webkit-box-orient: vertical;
  overflow: hidden; overflow-wrap: anywhere; }
.${c.row}[data-done] .${c.title} { color: ${TextColor.secondary}; text-decoration: line-through; }
.${c.meta} { display: flex; flex-wrap: wrap; align-items: center; gap: 12px; }
.${c.row}[data-done] .${c.meta} { opacity: 0.5; }
.${c.metaText} { font-size: 13px; line-height: 17px; color: ${TextColor.secondary}; }
.${c.metaText}[data-tone='danger'] { color: ${Functional.danger}; }
.${c.xp} { margin-left: auto; padding-left: 8px; height: 20px; display: flex; align-items: center; }
.${c.flash} { position: absolute; inset: 0; border-radius: inherit; background: ${withAlpha(Functional.success, 0.15)}; opacity: 0; pointer-events: none; }`,
);
