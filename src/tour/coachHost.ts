import { createContext } from 'react';

/** The id of the bubble host the elements below live in: "root" for the window, else a dialog's own host. */
export const CoachHostContext = createContext<string>('root');
