/** The warm disc over the name and phone steps. */
export function ProfileDisc() {
  return (
    <div
      aria-hidden="true"
      className="mx-auto mb-6 rounded-full"
      style={{
        width: 84,
        height: 84,
        background: 'linear-gradient(135deg,#f6b98c,#e0709b 48%,#8f7bd8)',
        boxShadow: '0 14px 40px rgba(224,112,155,.35)',
      }}
    />
  );
}
