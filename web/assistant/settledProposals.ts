// The proposals the user rejected or emptied, kept across restarts. The backend keeps a proposal
// as it was sent (only an approval changes it there), so a conversation loaded again would offer
// what the user turned down for approval once more.
import { z } from 'zod';
import { readStoredJson, settledProposalsKey, writeStored } from '../shell/kit/localStore';
import type { ConversationMessage } from './conversationRecords';

// The newest ones are kept; an old conversation's proposal is rarely opened again.
const KEPT = 500;

const storedSchema = z.array(z.string());

export function readSettledProposals(userId: string): Set<string> {
  return new Set(readStoredJson(settledProposalsKey(userId), storedSchema) ?? []);
}

export function rememberSettledProposal(userId: string, messageId: string): void {
  const ids = [...readSettledProposals(userId)].filter((id) => id !== messageId);
  // A full or refused storage keeps the proposal settled for this view only.
  writeStored(settledProposalsKey(userId), JSON.stringify([...ids, messageId].slice(-KEPT)));
}

/** The metadata of a proposal the user is done with: no drafts, no replies to it. */
export const SETTLED_METADATA = { drafts: [], actions: [] };

/** The messages as the backend holds them, with each settled proposal shown as settled. */
export function withSettledProposals(messages: ConversationMessage[], userId: string): ConversationMessage[] {
  const settled = readSettledProposals(userId);
  return messages.map((message) =>
    settled.has(message.id) && (message.metadata?.drafts?.length ?? 0) > 0
      ? { ...message, metadata: SETTLED_METADATA }
      : message,
  );
}
