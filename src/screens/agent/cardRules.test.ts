import { describe, expect, it } from 'vitest';
import { appliedText, approveIsDanger, toolTitle } from './cardRules';

describe('card rules', () => {
  it.each([
    ['create_task', 'Create task'],
    ['_list_spheres_', 'List spheres'],
    ['', 'Tool call'],
    [undefined, 'Tool call'],
  ])('toolTitle(%j) is %j', (name, title) => expect(toolTitle(name, 'en')).toBe(title));

  it.each([
    ['delete_task', true],
    ['abandon_goal', true],
    ['restore_goal', false],
    ['update_settings', false],
  ])('approve is danger for %s: %s', (tool, danger) => expect(approveIsDanger(tool)).toBe(danger));

  it('counts the changes already applied', () => {
    expect(appliedText(0, 'en')).toBeNull();
    expect(appliedText(1, 'en')).toBe('This turn already applied 1 change.');
    expect(appliedText(5, 'en')).toBe('This turn already applied 5 changes.');
    expect(appliedText(5, 'ru')).toBe('В этом ответе уже внесено 5 изменений.');
    expect(appliedText(2, 'uk')).toBe('У цій відповіді вже внесено 2 зміни.');
  });
});
