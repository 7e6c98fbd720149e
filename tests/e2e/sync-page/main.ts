// One device in the browser: the app's own database worker, store, account
// service and sync engine, with a handle for the scenario to drive them.
import { configureBackend, provideCaptcha, useAuthStore } from '../../../src/auth';
import { useAppStore } from '../../../src/store/appStore';
import { syncNow, useSyncStore } from '../../../src/sync';

const params = new URLSearchParams(location.search);
// The backend is reached through this page's own origin (the scenario forwards it).
const backendOrigin = `${location.origin}/backend`;
configureBackend({ backendOrigin, backendPublishableKey: params.get('key') ?? '', dohResolver: '' });
provideCaptcha(async () => {
  const answer = await fetch(`${backendOrigin}/captcha/token`, { method: 'POST' });
  return ((await answer.json()) as { token: string }).token;
});

Object.assign(window, {
  device: {
    ready: () => useAppStore.getState().ready,
    signIn: (email: string, password: string) => useAuthStore.getState().signIn(email, password),
    addTask: (title: string) => useAppStore.getState().addTask({ title, difficulty: 'medium' }).id,
    renameTask: (id: string, title: string) => useAppStore.getState().updateTask(id, { title }),
    tasks: () =>
      useAppStore
        .getState()
        .tasks.map((t) => `${t.id}:${t.title}`)
        .sort(),
    async sync() {
      await syncNow();
      const { status, error } = useSyncStore.getState();
      return { status, error };
    },
  },
});
