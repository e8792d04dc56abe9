export const quick: boolean;
export const QUICK_SLACK: number;
export function allowedBy(budget: number): number;
export function holdToBudget(figure: number, budget: number): 'within' | 'OVER';
export function budgetText(budget: number, digits?: number): string;
