import { describe, expect, it } from 'vitest';
import { formatPhoneDisplay, isValidPhone, phoneDigits } from './phone';

describe('phoneDigits', () => {
  it.each([
    ['(11) 98765-4321', '11987654321'],
    ['119876543210', '11987654321'],
    ['ab 1 c', '1'],
    ['', ''],
  ])('%s keeps %s', (typed, digits) => {
    expect(phoneDigits(typed)).toBe(digits);
  });
});

describe('isValidPhone', () => {
  it.each([
    ['11987654321', true],
    ['1198765432', true],
    ['119876543', false],
    ['01987654321', false],
    ['10987654321', false],
    ['', false],
  ])('%s is %s', (digits, valid) => {
    expect(isValidPhone(digits)).toBe(valid);
  });
});

describe('formatPhoneDisplay', () => {
  it.each([
    ['', ''],
    ['11', '11'],
    ['119', '(11) 9'],
    ['119876', '(11) 9876'],
    ['1198765', '(11) 9876-5'],
    ['1198765432', '(11) 9876-5432'],
    ['11987654321', '(11) 98765-4321'],
  ])('%s shows as %s', (digits, shown) => {
    expect(formatPhoneDisplay(digits)).toBe(shown);
  });
});
