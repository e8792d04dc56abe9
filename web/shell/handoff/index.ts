export { GoogleCallbackPage } from './GoogleCallbackPage';
