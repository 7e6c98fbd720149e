/** The open-source components and fonts the program ships, with their licence texts. */
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { PageHeader } from '../../components/PageHeader';
import { SectionHeader, Spinner } from '../../components/settingsRows';
import { Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { LICENSES_LABEL } from '../../nav/nav.texts';
import { LicenseRow } from './LicenseRow';
import { flatten, readLicenseList, type LicenseList } from './licenseList';
import { LICENSES_TEXTS } from './licenses.texts';

type Load = { state: 'loading' } | { state: 'failed' } | { state: 'ready'; list: LicenseList };

const ROW_ESTIMATE = 62;
const HEADER_ESTIMATE = 44;
/** Rows drawn before the list knows its window. */
const FIRST_ROWS = 20;

async function fetchList(): Promise<LicenseList> {
  const res = await fetch('/licenses.json');
  if (!res.ok) throw new Error(`licenses.json: ${res.status}`);
  const list = readLicenseList(await res.json());
  if (!list) throw new Error('licenses.json: not a licence list');
  return list;
}

export function LicensesScreen() {
  const locale = useLocale();
  const t = LICENSES_TEXTS[locale];
  const [load, setLoad] = useState<Load>({ state: 'loading' });
  const [openId, setOpenId] = useState<string | null>(null);
  const scroller = useRef<HTMLDivElement | null>(null);
  const listTop = useRef<HTMLDivElement>(null);
  const [margin, setMargin] = useState(0);
  const [viewport, setViewport] = useState(0);

  useEffect(() => {
    let live = true;
    fetchList().then(
      (list) => live && setLoad({ state: 'ready', list }),
      (err: unknown) => {
        console.error('[licenses] could not load the list', err);
        if (live) setLoad({ state: 'failed' });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  const items = useMemo(() => (load.state === 'ready' ? flatten(load.list) : []), [load]);

  useLayoutEffect(() => {
    if (listTop.current) setMargin(listTop.current.offsetTop);
    if (scroller.current) setViewport(scroller.current.clientHeight);
  }, [load.state]);

  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: (i) => (items[i]?.kind === 'header' ? HEADER_ESTIMATE : ROW_ESTIMATE),
    getItemKey: (i) => {
      const item = items[i]!;
      return item.kind === 'header' ? `h:${item.group}` : item.id;
    },
    scrollMargin: margin,
    initialRect: { width: 0, height: FIRST_ROWS * ROW_ESTIMATE },
    // About three screen heights above and below the visible part stay drawn.
    overscan: Math.max(FIRST_ROWS, Math.ceil((3 * viewport) / ROW_ESTIMATE)),
  });

  const groupTitle = { fonts: t.fonts, web: t.web, host: t.host };
  return (
    <div ref={scroller} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="licenses-screen" style={{ maxWidth: 560 + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box' }}>
        <div style={{ marginBottom: 24 }}>
          <PageHeader title={LICENSES_LABEL[locale]} meta={<span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{t.intro}</span>} />
        </div>
        {load.state === 'loading' ? <Spinner colour={TextColor.muted} size={20} /> : null}
        {load.state === 'failed' ? (
          <div role="alert" style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>
            {t.failed}
          </div>
        ) : null}
        <div ref={listTop} data-testid="license-list" style={{ position: 'relative', height: load.state === 'ready' ? virtualizer.getTotalSize() : 0 }}>
          {virtualizer.getVirtualItems().map((v) => {
            const item = items[v.index]!;
            return (
              <div key={v.key} data-index={v.index} ref={virtualizer.measureElement} style={{ position: 'absolute', top: 0, left: 0, right: 0, transform: `translateY(${v.start - margin}px)` }}>
                {item.kind === 'header' ? (
                  <div style={{ paddingTop: item.first ? 0 : 24 }}>
                    <SectionHeader title={groupTitle[item.group]} count={item.count} />
                  </div>
                ) : (
                  <LicenseRow
                    group={item.group}
                    entry={item.entry}
                    text={item.entry.text && load.state === 'ready' ? load.list.texts[item.entry.text] : undefined}
                    open={openId === item.id}
                    first={item.first}
                    last={item.last}
                    onPress={() => setOpenId((id) => (id === item.id ? null : item.id))}
                  />
                )}
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
