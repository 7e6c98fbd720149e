import { useRef, useState } from 'react';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { plainButton } from '../../components/motion';
import { FloatSurface, Functional, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { getApiKey } from '../../agent/store/agentDb';
import { fetchModels, pickDefault, useAgentStore, type ModelInfo } from '../../agent/store';
import { CHAT_TEXTS } from './chatScreen.texts';

type LoadState = 'idle' | 'loading' | 'loaded' | 'error';

/** The header's menu of tool-capable models; the list is loaded once per mount. */
export function ModelPicker() {
  const texts = CHAT_TEXTS[useLocale()];
  const accent = useAccent();
  const model = useAgentStore((s) => s.model);
  const [open, setOpen] = useState(false);
  const [load, setLoad] = useState<LoadState>('idle');
  const [models, setModels] = useState<ModelInfo[]>([]);
  const [hover, setHover] = useState<string | null>(null);
  const root = useRef<HTMLDivElement>(null);

  useOutsideClose(open, (target) => !!target.closest('[data-model-picker]'), () => setOpen(false));

  const loadList = async () => {
    setLoad('loading');
    try {
      const key = await getApiKey();
      if (!key) throw new Error('no key');
      const list = await fetchModels(key);
      setModels(list);
      setLoad('loaded');
      const usable = list.filter((m) => m.supportsTools);
      const store = useAgentStore.getState();
      if (usable.length > 0 && !usable.some((m) => m.id === store.model)) {
        const next = pickDefault(list);
        if (next) await store.chooseModel(next);
      }
    } catch {
      setLoad('error');
    }
  };

  const toggle = () => {
    if (!open && load === 'idle') void loadList();
    setOpen((o) => !o);
  };

  const usable = models.filter((m) => m.supportsTools);
  const name = models.find((m) => m.id === model)?.name ?? model;
  const line = { ...Typography.small, color: TextColor.secondary, padding: '8px 10px' } as const;

  return (
    <div data-model-picker="" ref={root} style={{ position: 'relative' }}>
      <button
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={toggle}
        style={{ ...plainButton, ...Typography.smallMed, height: 36, maxWidth: 220, padding: '0 12px', borderRadius: 10, background: Surface.card, color: TextColor.primary, display: 'flex', alignItems: 'center', gap: 6 }}
      >
        <span style={{ overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{name}</span>
        <Icon name="expand_more" size={18} color={TextColor.secondary} />
      </button>
      {open ? (
        <DropdownLayer>
          <div
            role="listbox"
            style={{ ...FloatSurface, position: 'absolute', right: 0, top: 40, minWidth: 220, maxWidth: 320, maxHeight: 280, padding: 6, boxSizing: 'border-box', zIndex: 30 }}
          >
            {load === 'loading' || load === 'idle' ? <div style={line}>{texts.loadingModels}</div> : null}
            {load === 'error' ? (
              <button type="button" onClick={() => void loadList()} style={{ ...plainButton, ...line, width: '100%' }}>
                {texts.modelsFailed}
              </button>
            ) : null}
            {load === 'loaded' && usable.length === 0 ? <div style={line}>{texts.noModels}</div> : null}
            {load === 'loaded' && usable.length > 0 ? (
              <div style={{ maxHeight: 268, overflowY: 'auto' }}>
                {usable.map((m) => {
                  const chosen = m.id === model;
                  return (
                    <button
                      key={m.id}
                      type="button"
                      role="option"
                      aria-selected={chosen}
                      onMouseEnter={() => setHover(m.id)}
                      onMouseLeave={() => setHover(null)}
                      onClick={() => {
                        void useAgentStore.getState().chooseModel(m.id);
                        setOpen(false);
                      }}
                      style={{
                        ...plainButton,
                        width: '100%',
                        minHeight: 36,
                        padding: '8px 10px',
                        borderRadius: 8,
                        display: 'flex',
                        alignItems: 'center',
                        gap: 8,
                        boxSizing: 'border-box',
                        background: chosen ? accent.tint : hover === m.id ? Surface.hover : 'transparent',
                      }}
                    >
                      <span
                        style={{ fontSize: 14, flex: 1, minWidth: 0, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap', color: chosen ? accent.primary : TextColor.primary, fontWeight: chosen ? 700 : 400 }}
                      >
                        {m.name}
                      </span>
                      {m.free ? (
                        <span
                          style={{ fontSize: 11, lineHeight: '14px', fontWeight: 700, padding: '0 5px', borderRadius: 6, color: Functional.success, background: `color-mix(in srgb, ${Functional.success} 14%, transparent)` }}
                        >
                          {texts.free}
                        </span>
                      ) : null}
                    </button>
                  );
                })}
              </div>
            ) : null}
          </div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}
