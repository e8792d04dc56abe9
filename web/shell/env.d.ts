/// <reference types="vite/client" />

// Build settings that web/vite.config.ts defines from the native build's settings.
interface ImportMetaEnv {
  readonly VITE_BACKEND_URL: string;
  readonly VITE_PRIVACY_URL: string;
  readonly VITE_SUPPORT_EMAIL: string;
  readonly VITE_SUPPORT_CHAT_URL: string;
  readonly VITE_FONT_STYLE_HOST: string;
  readonly VITE_FONT_FILE_HOST: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
