/** The two tools that touch no data: opening a screen and asking the user to pick. */
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import { list, schema, str, tool } from './context';

export const ALLOWED_ROUTES = [
  '/',
  '/today',
  '/tasks',
  '/goals',
  '/habits',
  '/schedule',
  '/rewards',
  '/stats',
  '/settings',
  '/profile',
  '/archive',
  '/account',
  '/agent',
] as const;

let navigator: ((route: string) => void) | null = null;

/** The agent screen registers how to open a route while it is shown, and null when it goes. */
export function setNavigator(next: ((route: string) => void) | null): void {
  navigator = next;
}

const DETAIL_ROUTE = /^\/(tasks|goals|habits)\/[A-Za-z0-9_-]+$/;
const VIEWS = ['day', '3day', '4day', 'week', 'month', 'year'];

function scheduleQueryOk(query: string): boolean {
  if (query === '') return false;
  for (const pair of query.split('&')) {
    const eq = pair.indexOf('=');
    const name = eq < 0 ? pair : pair.slice(0, eq);
    const value = eq < 0 ? '' : pair.slice(eq + 1);
    if (name === 'day') {
      if (!/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
    } else if (name === 'view') {
      if (!VIEWS.includes(value)) return false;
    } else return false;
  }
  return true;
}

export function routeAccepted(route: string): boolean {
  if ((ALLOWED_ROUTES as readonly string[]).includes(route)) return true;
  if (DETAIL_ROUTE.test(route)) return true;
  return route.startsWith('/schedule?') && scheduleQueryOk(route.slice('/schedule?'.length));
}

export const navigateTool: AgentTool = tool({
  name: 'navigate',
  description:
    'Open a screen in the app. Use it when the user asks to be shown something rather than told about it. /schedule accepts ?day=YYYY-MM-DD and/or ?view=day|3day|4day|week|month|year.',
  schema: schema({ route: str(`One of ${ALLOWED_ROUTES.join(', ')}, or a detail route such as /goals/<id>.`) }, ['route']),
  run: (a) => {
    const route = a.route as string;
    if (!routeAccepted(route)) return fail(`route ${route} is not a screen in this app`);
    if (!navigator) return fail('navigation is not available right now');
    navigator(route);
    return ok({ opened: route });
  },
});

export const ASK_USER = 'ask_user';

export interface Choices {
  question: string;
  options: string[];
}

export function toChoices(args: unknown): Choices | null {
  if (typeof args !== 'object' || args === null) return null;
  const { question, options } = args as Args;
  if (typeof question !== 'string' || question.trim() === '' || !Array.isArray(options)) return null;
  const trimmed = options.map((o) => (typeof o === 'string' ? o.trim() : ''));
  if (trimmed.length < 2 || trimmed.length > 5) return null;
  if (trimmed.some((o) => o === '' || o.length > 40)) return null;
  if (new Set(trimmed.map((o) => o.toLowerCase())).size !== trimmed.length) return null;
  return { question: question.trim(), options: trimmed };
}

export const askUserTool: AgentTool = tool({
  name: ASK_USER,
  description:
    'Show the user a short question with 2-5 tappable options. Use it when the request is ambiguous, when a similar item already exists (offer to update it or create a new one), and to offer follow-up actions. Options are short (max 40 characters) and in the user\'s language. The turn ends after this call; the user\'s choice arrives as their next message.',
  schema: schema(
    {
      question: str("One short question in the user's language."),
      options: list(str(), '2 to 5 options, each at most 40 characters.'),
    },
    ['question', 'options'],
  ),
  endsTurn: true,
  run: (a) =>
    toChoices(a) ? ok({ shown: true }) : fail('need a non-empty question and 2-5 distinct non-empty options of at most 40 characters'),
});
